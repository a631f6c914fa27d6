#!/usr/bin/env python3
"""Compiles gettext catalogues into the program's tables.

    po_tables.py OUTPUT.cpp TEMPLATE.pot [CATALOGUE.po ...] [--pseudo CODE]
                 [--function NAME]

Writes one C++ source holding a Catalog (i18n/catalog.h) for each catalogue
given and, with --pseudo, one for the pseudo-language made from the template:
every text about 40 % longer, an accent on every letter that has one in
Latin-1 or Latin Extended-A, and brackets around it, its formats kept. The
function NAME (default BuiltInCatalogs) returns them all, sorted by code.
The source also defines NAME's WebPageTexts (NAME without "Catalogs",
"Texts" added: BuiltInWebPageTexts): the English texts the web page's own
script shows (the template's texts from web/).

Only the translated messages go in, fuzzy and obsolete ones never. The
plural rule of each catalogue's Plural-Forms header becomes a C++ function;
the header is checked to be an expression of n and nothing else. Fails (with
the file and line) on a catalogue it cannot read rather than guess at it.
"""

import os
import re
import sys

# The language's own name, for --help.
NATIVE_NAMES = {
    "cs": "Čeština", "de": "Deutsch", "en": "English", "es": "Español", "fi": "Suomi", "fr": "Français",
    "it": "Italiano", "nl": "Nederlands", "pl": "Polski", "pt": "Português", "ru": "Русский", "sv": "Svenska",
    "tr": "Türkçe", "uk": "Українська", "en-XA": "[Ëñğĺíšĥ]",
}


class PoError(Exception):
    pass


def unquote(text, where):
    if len(text) < 2 or text[0] != '"' or text[-1] != '"':
        raise PoError(f"{where}: a quoted string was expected")
    body = text[1:-1]
    out = []
    i = 0
    escapes = {"n": "\n", "t": "\t", "r": "\r", '"': '"', "\\": "\\", "a": "\a", "b": "\b", "f": "\f", "v": "\v"}
    while i < len(body):
        c = body[i]
        if c == "\\":
            if i + 1 >= len(body):
                raise PoError(f"{where}: a backslash ends the string")
            e = body[i + 1]
            if e not in escapes:
                raise PoError(f"{where}: unknown escape \\{e}")
            out.append(escapes[e])
            i += 2
            continue
        if c == '"':
            raise PoError(f"{where}: an unescaped quote inside a string")
        out.append(c)
        i += 1
    return "".join(out)


def parse_po(path):
    """The messages of a PO file: dicts with ctxt, id, plural, strs, flags, refs."""
    with open(path, encoding="utf-8") as f:
        lines = f.read().split("\n")
    messages = []
    current = None
    field = None

    def finish():
        nonlocal current
        if current is not None and "id" in current:
            messages.append(current)
        current = None

    for number, raw in enumerate(lines, 1):
        where = f"{path}:{number}"
        line = raw.strip()
        if not line:
            finish()
            field = None
            continue
        if line.startswith("#~"):
            continue
        if current is None:
            current = {"ctxt": None, "id": None, "plural": None, "strs": {}, "flags": set(), "refs": []}
        if line.startswith("#,"):
            current["flags"].update(flag.strip() for flag in line[2:].split(","))
            continue
        if line.startswith("#:"):
            current["refs"].extend(line[2:].split())
            continue
        if line.startswith("#"):
            continue
        if line.startswith('"'):
            if field is None:
                raise PoError(f"{where}: a continued string without a keyword")
            kind, key = field
            piece = unquote(line, where)
            if kind == "str":
                current["strs"][key] += piece
            else:
                current[kind] += piece
            continue
        keyword, _, rest = line.partition(" ")
        rest = rest.strip()
        m = re.fullmatch(r"msgstr\[(\d+)\]", keyword)
        if keyword == "msgctxt":
            if current.get("id") is not None:
                finish()
                current = {"ctxt": None, "id": None, "plural": None, "strs": {}, "flags": set(), "refs": []}
            current["ctxt"] = unquote(rest, where)
            field = ("ctxt", None)
        elif keyword == "msgid":
            if current.get("id") is not None:
                raise PoError(f"{where}: a second msgid in one message")
            current["id"] = unquote(rest, where)
            field = ("id", None)
        elif keyword == "msgid_plural":
            current["plural"] = unquote(rest, where)
            field = ("plural", None)
        elif keyword == "msgstr":
            current["strs"][0] = unquote(rest, where)
            field = ("str", 0)
        elif m:
            current["strs"][int(m.group(1))] = unquote(rest, where)
            field = ("str", int(m.group(1)))
        else:
            raise PoError(f"{where}: unknown keyword {keyword!r}")
    finish()
    return messages


def header_fields(messages, path):
    for message in messages:
        if message["id"] == "" and message["ctxt"] is None:
            fields = {}
            for line in message["strs"].get(0, "").split("\n"):
                name, sep, value = line.partition(":")
                if sep:
                    fields[name.strip()] = value.strip()
            return fields
    raise PoError(f"{path}: no header")


PLURAL_TOKENS = re.compile(r"\s*(n|\d+|==|!=|<=|>=|&&|\|\||[-+*/%<>!?:()])")


def plural_rule(header, path):
    """(nplurals, C++ expression) from a Plural-Forms header."""
    m = re.fullmatch(r"\s*nplurals\s*=\s*(\d+)\s*;\s*plural\s*=\s*(.+?)\s*;?\s*", header or "")
    if not m:
        raise PoError(f"{path}: the Plural-Forms header {header!r} is not 'nplurals=N; plural=EXPRESSION;'")
    count = int(m.group(1))
    expression = m.group(2)
    position = 0
    tokens = []
    while position < len(expression):
        t = PLURAL_TOKENS.match(expression, position)
        if not t:
            raise PoError(f"{path}: the plural expression {expression!r} holds something other than n, numbers "
                          "and operators")
        tokens.append(t.group(1))
        position = t.end()
    for i, token in enumerate(tokens[:-1]):
        if token in ("/", "%") and tokens[i + 1] == "0":
            raise PoError(f"{path}: the plural expression {expression!r} divides by zero")
    if not 1 <= count <= 6:
        raise PoError(f"{path}: nplurals={count} is not 1 to 6")
    return count, " ".join(tokens)


def c_string(text):
    out = ['"']
    for byte in text.encode("utf-8"):
        c = chr(byte)
        if c == '"' or c == "\\":
            out.append("\\" + c)
        elif c == "\n":
            out.append("\\n")
        elif 0x20 <= byte < 0x7F and c != "?":
            out.append(c)
        else:
            # Octal, three digits: never runs into the next character.
            out.append("\\%03o" % byte)
    out.append('"')
    return "".join(out)


def catalogue_from_po(path):
    messages = parse_po(path)
    fields = header_fields(messages, path)
    code = os.path.splitext(os.path.basename(path))[0].replace("_", "-")
    count, expression = plural_rule(fields.get("Plural-Forms"), path)
    entries = []
    for message in messages:
        if message["id"] == "" or message["ctxt"] is not None or "fuzzy" in message["flags"]:
            continue
        if message["plural"] is not None:
            forms = [message["strs"].get(i, "") for i in range(count)]
            if any(not form for form in forms):
                continue
        else:
            forms = [message["strs"].get(0, "")]
            if not forms[0]:
                continue
        entries.append((message["id"], message["plural"], forms))
    return {"code": code, "name": NATIVE_NAMES.get(code, code), "offered": True, "count": count,
            "expression": expression, "entries": entries}


# The pseudo-language: accented letters of Latin-1 and Latin Extended-A.
ACCENTS = dict(zip("aAcCdDeEgGhHiIjJkKlLnNoOrRsStTuUwWyYzZ", "áÁçÇďĎéÉğĞĥĤíÍĵĴķĶĺĹñÑóÓřŘšŠťŤúÚŵŴýÝžŽ"))
FILLER = "one two three four five six seven eight nine ten eleven twelve".split()
FORMAT = re.compile(r"%(\d+\$)?l{0,2}[dis]|%%")


def pseudo(text, accents=ACCENTS):
    """[Šåvé thé pícťúré one two]: formats and line breaks kept."""
    pieces = []
    position = 0
    for m in FORMAT.finditer(text):
        pieces.append("".join(accents.get(c, c) for c in text[position:m.start()]))
        pieces.append(m.group(0))
        position = m.end()
    pieces.append("".join(accents.get(c, c) for c in text[position:]))
    accented = "".join(pieces)
    letters = len(text)
    extra = []
    while letters and sum(len(w) + 1 for w in extra) < round(letters * 0.4):
        extra.append(FILLER[len(extra) % len(FILLER)])
    padding = "".join(accents.get(c, c) for c in " ".join(extra))
    return "[" + accented + (" " + padding if padding else "") + "]"


def pseudo_catalogue(template, code, accents=ACCENTS):
    messages = parse_po(template)
    entries = []
    for message in messages:
        if message["id"] == "" or message["ctxt"] is not None:
            continue
        if message["plural"] is not None:
            entries.append((message["id"], message["plural"],
                            [pseudo(message["id"], accents), pseudo(message["plural"], accents)]))
        else:
            entries.append((message["id"], None, [pseudo(message["id"], accents)]))
    return {"code": code, "name": NATIVE_NAMES.get(code, code), "offered": False, "count": 2,
            "expression": "n != 1", "entries": entries}


def write_source(out, catalogues, function, web_texts):
    lines = [
        "// Generated by tools/po_tables.py from the catalogues in po/; do not edit.",
        '#include "i18n/catalog.h"',
        "",
        "#include <array>",
        "#include <cstdint>",
        "",
    ]
    lines += ["namespace {", "", "// The plural rules are the headers' C expressions as they stand.",
              "#pragma GCC diagnostic push", '#pragma GCC diagnostic ignored "-Wparentheses"', ""]
    names = []
    for index, catalogue in enumerate(sorted(catalogues, key=lambda c: c["code"])):
        tag = f"k{index}"
        entries = sorted(catalogue["entries"], key=lambda e: e[0].encode("utf-8"))
        ids = [e[0] for e in entries]
        if len(set(ids)) != len(ids):
            raise PoError(f"{catalogue['code']}: a text appears twice")
        lines.append(f"// {catalogue['code']}: {len(entries)} texts")
        lines.append(f"int64_t {tag}Rule(int64_t n) {{ return static_cast<int64_t>({catalogue['expression']}); }}")
        for i, (_, _, forms) in enumerate(entries):
            lines.append(f"constexpr const char* {tag}Forms{i}[] = {{{', '.join(c_string(f) for f in forms)}}};")
        lines.append(f"constexpr CatalogMessage {tag}Messages[] = {{")
        for i, (msgid, plural, forms) in enumerate(entries):
            plural_text = c_string(plural) if plural is not None else "nullptr"
            lines.append(f"    {{{c_string(msgid)}, {plural_text}, {tag}Forms{i}, {len(forms)}}},")
        if not entries:
            lines.append("    {nullptr, nullptr, nullptr, 0},")
        lines.append("};")
        lines.append(f"constexpr Catalog {tag}Catalog({c_string(catalogue['code'])}, {c_string(catalogue['name'])}, "
                     f"{'true' if catalogue['offered'] else 'false'}, {tag}Rule, {catalogue['count']}, "
                     f"{tag}Messages, {len(entries)});")
        lines.append("")
        names.append(f"&{tag}Catalog")
    lines += ["#pragma GCC diagnostic pop", ""]
    lines.append(f"constexpr std::array<const Catalog*, {len(names)}> kCatalogs = {{{', '.join(names)}}};")
    lines.append(f"constexpr std::array<const char*, {len(web_texts)}> kWebTexts = "
                 f"{{{', '.join(c_string(t) for t in web_texts)}}};")
    lines += ["", "} // namespace", "",
              f"std::span<const Catalog* const> {function}() {{ return kCatalogs; }}"]
    web_function = function.removesuffix("Catalogs") + "WebPageTexts"
    lines.append(f"std::span<const char* const> {web_function}() {{ return kWebTexts; }}")
    text = "\n".join(lines) + "\n"
    with open(out, "w", encoding="utf-8") as f:
        f.write(text)


def main(argv):
    args = list(argv)
    pseudo_code = None
    function = "BuiltInCatalogs"
    if "--pseudo" in args:
        i = args.index("--pseudo")
        pseudo_code = args[i + 1]
        del args[i:i + 2]
    if "--function" in args:
        i = args.index("--function")
        function = args[i + 1]
        del args[i:i + 2]
    if len(args) < 2:
        print(__doc__, file=sys.stderr)
        return 2
    out, template, catalogues = args[0], args[1], args[2:]
    try:
        tables = [catalogue_from_po(path) for path in catalogues]
        if pseudo_code:
            tables.append(pseudo_catalogue(template, pseudo_code))
        codes = [t["code"] for t in tables]
        if len(set(codes)) != len(codes):
            raise PoError("two catalogues of one language")
        web_texts = [m["id"] for m in parse_po(template)
                     if m["id"] and any(ref.startswith("web/") for ref in m["refs"])]
        write_source(out, tables, function, web_texts)
    except (PoError, OSError, UnicodeDecodeError) as error:
        print(f"po_tables: {error}", file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1:]))
