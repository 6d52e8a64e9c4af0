#!/usr/bin/env python3
"""Turns a user's guide in Markdown into an HTML page in Shift-JIS (code page 932).

Windows 95, 98 and Me read Japanese text only in Shift-JIS, and their browsers (from
Internet Explorer 3 on) show an HTML page in the code page its meta tag names. The page
is written from the Markdown every time the package is built, so the two never differ.

    guide_html.py GUIDE.md OUT.html [--picture-ext gif]
    guide_html.py --headings GUIDE.md     one line per heading, "<level> <text>"
    guide_html.py --pictures GUIDE.md     one line per picture path, as the Markdown names it
    guide_html.py --links GUIDE.md        one line per link to a heading ("#..."), with the
                                          anchor it resolves to; exits 1 on one that resolves
                                          to no heading

Only the Markdown the guides use is understood: ATX headings, paragraphs, "-" and "1."
lists (one level, continuation lines indented), pipe tables, fenced code blocks, and
inline code, bold, italic, links and pictures. A link "#slug" names a heading as GitHub
does (its text lower-cased, punctuation dropped, spaces as hyphens); on the page every
heading carries an HTML 3.2 anchor of plain ASCII ("s1", "s2", ...), which Internet
Explorer 3 follows, and the link points at it. A link to no heading is an error, as is
a character that code page 932 lacks,
so the guide must be mended rather than shipped with holes. --picture-ext renames every
picture's extension (the package ships GIF copies, which every browser of those systems
shows).
"""
import html
import re
import sys
import unicodedata

INLINE = re.compile(
    r"(`[^`]+`)|(!\[([^\]]*)\]\(([^)]+)\))|(\[([^\]]+)\]\(([^)]+)\))|(\*\*(.+?)\*\*)"
    r"|(\*([^*\s](?:[^*]*[^*\s])?)\*)"
)

# GitHub's heading slug -> the page's anchor name, filled by convert() before any text.
ANCHORS = {}


class UnresolvedLink(Exception):
    pass


def plain(text):
    """A heading's text as it reads: inline code, bold and italic marks removed."""
    return re.sub(r"\*+", "", text.replace("`", ""))


def slug(text):
    kept = "".join(
        ch for ch in plain(text).strip().lower() if ch in " -_" or unicodedata.category(ch)[0] in "LMN"
    )
    return kept.replace(" ", "-")


def heading_anchors(lines):
    """GitHub's slug of every heading (a repeated one gets -1, -2, ...) -> "s<n>"."""
    anchors, seen = {}, {}
    for kind, payload in blocks(lines):
        if kind != "heading":
            continue
        base = slug(payload[1])
        name = base if base not in seen else "%s-%d" % (base, seen[base])
        seen[base] = seen.get(base, 0) + 1
        anchors[name] = "s%d" % (len(anchors) + 1)
    return anchors


def inline(text, picture_ext):
    out = []
    pos = 0
    for m in INLINE.finditer(text):
        out.append(html.escape(text[pos : m.start()], quote=False))
        if m.group(1):
            out.append("<code>%s</code>" % html.escape(m.group(1)[1:-1], quote=False))
        elif m.group(2):
            out.append('<img src="%s" alt="%s">' % (html.escape(picture(m.group(4), picture_ext)), html.escape(m.group(3))))
        elif m.group(5):
            label = link(m.group(6)) if m.group(6) == m.group(7) else m.group(6)
            out.append('<a href="%s">%s</a>' % (html.escape(link(m.group(7))), inline(label, picture_ext)))
        elif m.group(8):
            out.append("<b>%s</b>" % inline(m.group(9), picture_ext))
        else:
            out.append("<i>%s</i>" % inline(m.group(11), picture_ext))
        pos = m.end()
    out.append(html.escape(text[pos:], quote=False))
    return "".join(out)


def picture(path, ext):
    return re.sub(r"\.[A-Za-z]+$", "." + ext, path) if ext else path


def link(target):
    if target.startswith("#"):
        if target[1:] not in ANCHORS:
            raise UnresolvedLink(target)
        return "#" + ANCHORS[target[1:]]
    # The other guide travels as a page of its own beside this one.
    return re.sub(r"^(USER_GUIDE(\.ja)?)\.md$", r"\1.html", target)


def cells(line):
    line = line.strip()
    if line.startswith("|"):
        line = line[1:]
    if line.endswith("|"):
        line = line[:-1]
    return [c.strip() for c in line.split("|")]


def blocks(lines):
    """Yields (kind, payload) for each block of the Markdown."""
    i = 0
    while i < len(lines):
        line = lines[i]
        if line.startswith("```"):
            j = i + 1
            while j < len(lines) and not lines[j].startswith("```"):
                j += 1
            yield "code", lines[i + 1 : j]
            i = j + 1
        elif re.match(r"^#+ ", line):
            level = len(line) - len(line.lstrip("#"))
            yield "heading", (level, line[level:].strip())
            i += 1
        elif line.startswith("|"):
            j = i
            while j < len(lines) and lines[j].startswith("|"):
                j += 1
            yield "table", lines[i:j]
            i = j
        elif re.match(r"^(- |\d+\. )", line):
            ordered = not line.startswith("- ")
            items = []
            while i < len(lines) and (
                re.match(r"^(- |\d+\. )", lines[i])
                or lines[i].startswith("  ")
                or not lines[i].strip() and i + 1 < len(lines) and lines[i + 1].startswith("  ")
            ):
                if re.match(r"^(- |\d+\. )", lines[i]):
                    items.append([re.sub(r"^(- |\d+\. )", "", lines[i])])
                else:
                    items[-1].append(lines[i])
                i += 1
            yield "list", (ordered, items)
        elif not line.strip():
            i += 1
        else:
            j = i
            while (
                j < len(lines)
                and lines[j].strip()
                and not re.match(r"^(#+ |\||```|- |\d+\. )", lines[j])
            ):
                j += 1
            yield "paragraph", lines[i:j]
            i = j


def join(parts):
    # Lines are joined with a space as a browser shows a line break, except between two
    # Japanese characters, where a space would not belong.
    out = ""
    for part in (p.strip() for p in parts):
        if out and not (is_wide(out[-1]) and is_wide(part[:1])):
            out += " "
        out += part
    return out


def is_wide(ch):
    return bool(ch) and ord(ch) > 0x2E7F


def list_item(item_lines, picture_ext):
    # Indented "- " lines inside an item form a list of their own, which a blank line or
    # a line indented no deeper than its bullets ends; the item's lines after it follow it.
    head, nested, tail = [item_lines[0]], [], []
    nested_indent, nested_open = 0, False
    for line in item_lines[1:]:
        stripped = line.strip()
        indent = len(line) - len(line.lstrip())
        if not stripped:
            nested_open = False
        elif stripped.startswith("- ") and not tail:
            nested.append([stripped[2:]])
            nested_indent, nested_open = indent, True
        elif nested_open and indent > nested_indent:
            nested[-1].append(stripped)
        elif nested:
            nested_open = False
            tail.append(stripped)
        else:
            head.append(stripped)
    text = inline(join(head), picture_ext)
    if nested:
        text += "\n<ul>\n%s</ul>\n" % "".join("<li>%s</li>\n" % inline(join(n), picture_ext) for n in nested)
    if tail:
        text += inline(join(tail), picture_ext)
    return text


def convert(markdown, picture_ext):
    lines = markdown.splitlines()
    ANCHORS.clear()
    ANCHORS.update(heading_anchors(lines))
    numbered = iter(ANCHORS.values())
    title = next((l.lstrip("#").strip() for l in lines if l.startswith("# ")), "")
    out = [
        '<!DOCTYPE HTML PUBLIC "-//W3C//DTD HTML 3.2 Final//EN">',
        "<html>",
        "<head>",
        '<meta http-equiv="Content-Type" content="text/html; charset=Shift_JIS">',
        "<title>%s</title>" % html.escape(title, quote=False),
        "</head>",
        "<body>",
    ]
    for kind, payload in blocks(lines):
        if kind == "heading":
            level, text = payload
            out.append('<h%d><a name="%s">%s</a></h%d>' % (level, next(numbered), inline(text, picture_ext), level))
        elif kind == "paragraph":
            out.append("<p>%s</p>" % inline(join(payload), picture_ext))
        elif kind == "code":
            out.append("<pre>%s</pre>" % html.escape("\n".join(payload), quote=False))
        elif kind == "list":
            ordered, items = payload
            tag = "ol" if ordered else "ul"
            out.append("<%s>" % tag)
            out.extend("<li>%s</li>" % list_item(item, picture_ext) for item in items)
            out.append("</%s>" % tag)
        elif kind == "table":
            rows = [cells(l) for l in payload]
            out.append('<table border="1" cellpadding="3" cellspacing="0">')
            header = rows[0]
            if any(header):
                out.append("<tr>%s</tr>" % "".join("<th>%s</th>" % inline(c, picture_ext) for c in header))
            for row in rows[2:]:
                out.append("<tr>%s</tr>" % "".join('<td valign="top">%s</td>' % inline(c, picture_ext) for c in row))
            out.append("</table>")
    out += ["</body>", "</html>", ""]
    return "\r\n".join(out)


def headings(markdown):
    return ["%d %s" % payload for kind, payload in blocks(markdown.splitlines()) if kind == "heading"]


def pictures(markdown):
    found, fenced = [], False
    for line in markdown.splitlines():
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced:
            found += [m.group(2) for m in re.finditer(r"!\[([^\]]*)\]\(([^)]+)\)", line)]
    return found


def links(markdown):
    """(target, anchor or None) of every link to a heading, outside code."""
    lines = markdown.splitlines()
    anchors = heading_anchors(lines)
    found, fenced = [], False
    for line in lines:
        if line.startswith("```"):
            fenced = not fenced
        elif not fenced:
            for m in re.finditer(r"(?<!!)\[[^\]]+\]\((#[^)]*)\)", re.sub(r"`[^`]+`", "", line)):
                found.append((m.group(1), anchors.get(m.group(1)[1:])))
    return found


def main(argv):
    if len(argv) == 3 and argv[1] == "--links":
        found = links(open(argv[2], encoding="utf-8").read())
        for target, anchor in found:
            print("%s %s" % (target, anchor or "UNRESOLVED"))
        return 0 if found and all(anchor for _, anchor in found) else 1
    if len(argv) == 3 and argv[1] in ("--headings", "--pictures"):
        markdown = open(argv[2], encoding="utf-8").read()
        print("\n".join(headings(markdown) if argv[1] == "--headings" else pictures(markdown)))
        return 0
    if len(argv) not in (3, 5) or (len(argv) == 5 and argv[3] != "--picture-ext"):
        sys.stderr.write(__doc__)
        return 2
    markdown = open(argv[1], encoding="utf-8").read()
    try:
        page = convert(markdown, argv[4] if len(argv) == 5 else None)
    except UnresolvedLink as error:
        sys.stderr.write("%s: the link %s names no heading\n" % (argv[1], error))
        return 1
    try:
        encoded = page.encode("cp932")
    except UnicodeEncodeError as error:
        ch = page[error.start]
        line = page.count("\n", 0, error.start) + 1
        sys.stderr.write("%s: U+%04X (%s) on page line %d has no Shift-JIS code\n" % (argv[1], ord(ch), ch, line))
        return 1
    with open(argv[2], "wb") as f:
        f.write(encoded)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
