# cmake -DSITE=DIR -DTEMPLATE=quillcase-sw.js.in -DOUTPUT=quillcase-sw.js -DFILES="a;b;..." -P make_worker.cmake
#
# Writes the page's service worker with the list of the files it keeps and
# a version that is the SHA-256 of those files (its first 16 digits), so
# that any change to the page gives a new worker.
set(digests "")
foreach(file IN LISTS FILES)
    file(SHA256 ${SITE}/${file} digest)
    string(APPEND digests "${file} ${digest}\n")
endforeach()
string(SHA256 version "${digests}")
string(SUBSTRING ${version} 0 16 QC_WORKER_VERSION)
set(QC_WORKER_FILES "'./'")
foreach(file IN LISTS FILES)
    string(APPEND QC_WORKER_FILES ", '${file}'")
endforeach()
configure_file(${TEMPLATE} ${OUTPUT} @ONLY)
