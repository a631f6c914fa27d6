# Tests of the sound as numbers (qc_sound): the voices rendered offline from
# scripted strokes.
qc_add_gtest(sound_test
    SOURCES ${CMAKE_CURRENT_LIST_DIR}/sound/sound_mixer_test.cpp
    LIBS qc_sound)
