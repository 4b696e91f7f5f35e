#!/usr/bin/env python3
"""Checks the resources built into setup.exe: the manifest (administrator
rights, Vista and Windows 7, no common-controls 6), the 32x32 256-colour
icon, the 160x308 JPEG banner, the 32x32 24-bit header bitmap, the licence
text and the setup package slot (StpFile/SetupPackage, language 2052).

usage: check_resources.py SETUP.EXE"""
import struct
import sys

RT_ICON, RT_BITMAP, RT_RCDATA, RT_GROUP_ICON, RT_MANIFEST = 3, 2, 10, 14, 24


def read_resources(data):
    """{(type, name): {lang: bytes}} from the .rsrc section of a PE file."""
    pe = struct.unpack_from("<I", data, 0x3C)[0]
    if data[pe:pe + 4] != b"PE\0\0":
        raise SystemExit("not a PE file")
    sections = struct.unpack_from("<H", data, pe + 6)[0]
    optional_size = struct.unpack_from("<H", data, pe + 20)[0]
    table = pe + 24 + optional_size
    for i in range(sections):
        name, vsize, rva, rawsize, rawptr = struct.unpack_from("<8sIIII", data, table + 40 * i)
        if name.rstrip(b"\0") == b".rsrc":
            break
    else:
        raise SystemExit("no .rsrc section")

    def entry_name(value):
        if value & 0x80000000:
            off = rawptr + (value & 0x7FFFFFFF)
            length = struct.unpack_from("<H", data, off)[0]
            return data[off + 2:off + 2 + 2 * length].decode("utf-16-le")
        return value

    def entries(offset):
        named, ids = struct.unpack_from("<HH", data, rawptr + offset + 12)
        for k in range(named + ids):
            name, target = struct.unpack_from("<II", data, rawptr + offset + 16 + 8 * k)
            yield entry_name(name), target

    result = {}
    for rtype, t in entries(0):
        for rname, n in entries(t & 0x7FFFFFFF):
            for lang, leaf in entries(n & 0x7FFFFFFF):
                data_rva, size = struct.unpack_from("<II", data, rawptr + leaf)
                start = rawptr + data_rva - rva
                result.setdefault((rtype, rname), {})[lang] = data[start:start + size]
    return result


def main(exe):
    resources = read_resources(open(exe, "rb").read())
    failures = []

    def check(condition, what):
        if not condition:
            failures.append(what)

    def one(rtype, name):
        langs = resources.get((rtype, name), {})
        check(len(langs) == 1, "one resource %r/%r" % (rtype, name))
        return next(iter(langs.items()), (None, b""))

    _, manifest = one(RT_MANIFEST, 1)
    text = manifest.decode("utf-8", "replace")
    check('level="requireAdministrator"' in text, "manifest asks for administrator rights")
    check('uiAccess="false"' in text, "manifest has uiAccess false")
    check("{e2011457-1546-43c5-a5fe-008deee3d3f0}" in text, "manifest lists Windows Vista")
    check("{35138b9a-5d96-4fbd-8e2d-a2440225f93a}" in text, "manifest lists Windows 7")
    check("Common-Controls" not in text, "manifest has no common-controls dependency")

    _, group = one(RT_GROUP_ICON, "MAINICON")
    count = struct.unpack_from("<H", group, 4)[0] if len(group) >= 6 else 0
    check(count == 1, "the main icon has one image")
    if count == 1:
        width, height, colours, _, planes, bits = struct.unpack_from("<BBBBHH", group, 6)
        check((width, height, bits) == (32, 32, 8), "the icon is 32x32 with 256 colours")

    _, banner = one(RT_RCDATA, "BANNER")
    check(banner[:2] == b"\xff\xd8", "the banner is a JPEG")
    pos, size = 2, None
    while pos + 9 < len(banner) and size is None:
        marker, length = banner[pos + 1], struct.unpack_from(">H", banner, pos + 2)[0]
        if marker in (0xC0, 0xC1, 0xC2):
            height, width = struct.unpack_from(">HH", banner, pos + 5)
            size = (width, height)
        pos += 2 + length
    check(size == (160, 308), "the banner is 160x308 (found %r)" % (size,))

    _, header = one(RT_BITMAP, "HEADER")
    if len(header) >= 16:
        _, width, height, _, bits = struct.unpack_from("<IiiHH", header, 0)
        check((width, abs(height), bits) == (32, 32, 24), "the header picture is 32x32, 24-bit")

    _, licence = one(RT_RCDATA, "LICENCE")
    lines = licence.decode("utf-8").split("\n")
    check(lines[0] == "青禾绘板 用户许可协议", "the licence starts with its title line")
    check(sum(1 for l in lines if l[:2] in ("1.", "2.", "3.", "4.", "5.")) == 5,
          "the licence has five clauses")

    lang, _ = one("STPFILE", "SETUPPACKAGE")
    check(lang == 2052, "the setup package has language 2052 (found %r)" % (lang,))

    for f in failures:
        print("FAIL: %s: %s" % (exe, f))
    if not failures:
        print("%s: resources as expected" % exe)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv[1]))
