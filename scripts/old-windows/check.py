#!/usr/bin/env python3
"""Checks that shipped 32-bit files load and run on Windows 95, 98 and NT 4.0.

    check.py [--objdump PROG] [--built-by-others] FILE...

For each FILE: every imported function must be in exports/<dll>.txt and exported by
all three systems (SOURCES.md says where each fact comes from), and no variable may be
imported (the files' own start-up code applies no pseudo-relocations, nor may the file
hold any). No instruction above the i486 may appear outside the functions listed in
dispatched-code.txt (CPUID only after the EFLAGS ID bit was toggled in the same
function), and the file may link only the runtime objects runtime-objects.txt lists,
read from the link map FILE.map beside it; each failure names the object the code comes
from. --built-by-others (the NSIS stub and plug-ins): imports, and instructions above
the Pentium Pro; the ones a 486 lacks are counted in a note. Prints one line per problem
and a summary; exits 1 when anything fails, 2 when a file cannot be read.
"""
import argparse
import os
import re
import subprocess
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
SYSTEMS = ("Windows 95", "Windows 98", "Windows NT 4.0")
LOADABLE = ("yes", "stub")

# Instructions the i486 lacks, by mnemonic; MMX and SSE registers catch the rest. The
# Pentium brought CMPXCHG8B, RDTSC, RDMSR / WRMSR and CPUID (which the check allows only
# after the EFLAGS ID bit was seen to toggle, below), the Pentium Pro CMOVcc, FCMOVcc,
# FCOMI / FUCOMI, RDPMC and the long NOP (0F 1F, which the assembler pads with for
# -march=i686), the Pentium II SYSENTER / SYSEXIT.
# TZCNT is absent on purpose: its encoding (REP BSF) runs as BSF on older processors, and
# GCC emits it only where the two agree (a non-zero operand). UD2 is absent too: it is
# there to fault, and every older processor faults on its encoding as well.
ABOVE_FLOOR_MNEMONICS = re.compile(
    r"^(cmov\w+|fcmov\w+|fcomip?|fucomip?|cmpxchg8b|rdtscp?|rdpmc|rdmsr|wrmsr|sysenter|sysexit|"
    r"syscall|sysret\w*|nop[wl]|endbr(32|64)|"
    r"emms|femms|pf\w+|pi2f\w|pswapd|pavgusb|pmulhrw|prefetch\w*|[slm]fence|clflush\w*|movnti|"
    r"ldmxcsr|stmxcsr|fxsave|fxrstor|fisttp\w*|popcnt|lzcnt|movbe|rdrand|rdseed|crc32\w*|"
    r"xgetbv|xsave\w*|cmpxchg16b|adcx|adox|andn|bextr|blsi|blsmsk|blsr|bzhi|mulx|pdep|pext|"
    r"rorx|sarx|shlx|shrx|vzeroupper|vzeroall)$")
# Of those, the ones a Pentium Pro executes: for the files built by others (the NSIS stub
# and plug-ins) the check only counts them.
PENTIUM_PRO_HAS = re.compile(r"^(cmov\w+|fcmov\w+|fcomip?|fucomip?|cmpxchg8b|rdtsc|rdpmc|rdmsr|wrmsr|nop[wl]|cpuid)$")
# Prefixes objdump prints before the mnemonic ("data16 cs nopw ...", "lock cmpxchg8b ...").
PREFIXES = {"data16", "data32", "addr16", "addr32", "cs", "ds", "es", "ss", "fs", "gs", "lock", "rep",
            "repz", "repe", "repnz", "repne", "notrack", "bnd"}
# The flag a processor with CPUID lets a program toggle in EFLAGS; an early 486 does not.
EFLAGS_ID = "$0x200000"
VECTOR_REGISTER = re.compile(r"%(mm|xmm|ymm|zmm)\d")
# Tables the linker places among the code; objdump disassembles them as if they were code.
DATA_IN_CODE = (".gcc_except_table", ".rdata")


def read_tables(folder):
    """{dll: {function: (status95, status98, statusNT4)}} from exports/*.txt, and the
    (dll, name) of the rows whose note starts with "data": variables, not functions."""
    tables, data = {}, set()
    for name in sorted(os.listdir(folder)):
        if not name.endswith(".txt"):
            continue
        rows = {}
        with open(os.path.join(folder, name), encoding="utf-8") as table:
            for number, line in enumerate(table, 1):
                line, _, note = line.partition(" -- ")
                line = line.strip()
                if not line or line.startswith("#"):
                    continue
                fields = line.split()
                statuses = tuple(fields[1:4])
                if len(fields) < 5 or any(s not in ("yes", "stub", "no") for s in statuses):
                    raise SystemExit(f"{name}:{number}: want 'function 95 98 NT4 sources'")
                rows[fields[0]] = statuses
                if note.strip().startswith("data"):
                    data.add((name[:-4] + ".dll", fields[0]))
        tables[name[:-4] + ".dll"] = rows
    return tables, data


def read_dispatched(path):
    """Patterns of the functions allowed to hold instructions above the floor."""
    patterns = []
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            line = line.split("#")[0].strip()
            if line:
                patterns.append(re.compile(line.split()[0]))
    return patterns


def objdump(prog, flag, path):
    result = subprocess.run([prog, flag, path], capture_output=True, text=True)
    if result.returncode != 0:
        raise OSError(result.stderr.strip() or f"{prog} {flag} failed")
    return result.stdout


def imports_of(dump):
    """[(dll, function)] from objdump -p; an import by ordinal is named #<ordinal>."""
    found = []
    dll = None
    in_table = False
    for line in dump.splitlines():
        name = re.match(r"^\s*DLL Name: (\S+)", line)
        if name:
            dll = name.group(1).lower()
            in_table = False
            continue
        if dll and re.match(r"^\s*vma:\s+Hint/Ord", line):
            in_table = True
            continue
        if not in_table:
            continue
        entry = re.match(r"^\s+[0-9a-f]+\s+(\d+)\s+(\S+)", line)
        if entry:
            found.append((dll, "#" + entry.group(1) if entry.group(2) == "<none>" else entry.group(2)))
        elif not line.strip():
            in_table = False
    return found


def check_imports(label, imports, tables):
    problems = []
    for dll, function in imports:
        table = tables.get(dll)
        if table is None:
            problems.append(f"{label} imports from {dll}, which has no table in exports/")
            continue
        statuses = table.get(function)
        if statuses is None:
            problems.append(f"{label} imports {dll}!{function}, which exports/{dll[:-4]}.txt does not vouch for")
            continue
        missing = [system for system, status in zip(SYSTEMS, statuses) if status not in LOADABLE]
        if missing:
            systems = " and ".join(missing) if len(missing) < 3 else "Windows 95, 98 and NT 4.0"
            verb = "does" if len(missing) == 1 else "do"
            problems.append(f"{label} imports {dll}!{function}, which {systems} {verb} not export")
    return problems


def mnemonic_of(text):
    words = text.split()
    while words and words[0] in PREFIXES:
        words = words[1:]
    return words[0] if words else ""


def instructions_above_floor(disassembly, dispatched):
    """{function: (address, [instruction text])} for instructions an i486 cannot execute."""
    found = {}
    function, start, id_toggled = "?", 0, False
    for line in disassembly.splitlines():
        label = re.match(r"^([0-9a-f]+) <(.+)>:$", line)
        if label:
            function, start, id_toggled = label.group(2), int(label.group(1), 16), False
            continue
        if function.startswith(DATA_IN_CODE):
            continue
        parts = line.split("\t")
        if len(parts) < 3:
            continue
        text = parts[2].strip()
        mnemonic = mnemonic_of(text)
        if mnemonic.startswith("xor") and text.split()[-1].startswith(EFLAGS_ID + ","):
            id_toggled = True
        above = ABOVE_FLOOR_MNEMONICS.match(mnemonic) or VECTOR_REGISTER.search(text)
        if mnemonic == "cpuid" and not id_toggled:
            above = True
        if above and not any(p.search(function) for p in dispatched):
            found.setdefault(function, (start, []))[1].append(text)
    return found


def read_map(path):
    """([(start, end, object)] of the code sections, [(member, referrer)] of the archive
    members the linker took) from a GNU ld map file."""
    code, members = [], []
    with open(path, encoding="utf-8", errors="replace") as listing:
        lines = listing.read().splitlines()
    in_members = True
    pending = None
    for i, line in enumerate(lines):
        if line.startswith("Discarded input sections") or line.startswith("Memory Configuration"):
            in_members = False
        if in_members:
            # "archive(member)", and the file and symbol that took it in after it on the
            # same line or, when the name is long, on the next.
            member = re.match(r"^(\S+\.a)\((\S+)\)\s*(.*)$", line)
            # The toolchain's archives are named by absolute paths, the project's own by
            # paths inside the build tree.
            if member and os.path.isabs(member.group(1)):
                referrer = member.group(3).strip() or (lines[i + 1].strip() if i + 1 < len(lines) else "")
                members.append((os.path.basename(member.group(1)) + "(" + member.group(2) + ")", referrer))
            continue
        section = re.match(r"^ (\.text\S*)\s*$", line)
        if section:
            pending = section.group(1)
            continue
        row = re.match(r"^ (\.text\S*)?\s+0x([0-9a-f]+)\s+0x([0-9a-f]+)\s+(\S.*)$", line)
        if row and (row.group(1) or pending):
            start, size = int(row.group(2), 16), int(row.group(3), 16)
            if size:
                code.append((start, start + size, short_object(row.group(4))))
        pending = None
    return sorted(code), members


def short_object(path):
    """libstdc++.a(string-inst.o) for a runtime member, the file name for the project's own."""
    member = re.match(r"^(\S+\.a)\((\S+)\)$", path)
    if member:
        return os.path.basename(member.group(1)) + "(" + member.group(2) + ")"
    return os.path.basename(path)


def object_at(code, address):
    for start, end, name in code:
        if start <= address < end:
            return name
    return "?"


def read_allowed_members(path):
    patterns = []
    with open(path, encoding="utf-8") as listing:
        for line in listing:
            line = line.split("#")[0].strip()
            if line:
                patterns.append(re.compile(line.split()[0] + "$"))
    return patterns


def pseudo_relocations(symbols):
    """The bytes between the linker's pseudo-relocation list symbols (0 when there are none),
    or None when the file has no such symbols."""
    found = {}
    for line in symbols.splitlines():
        name = re.search(r"\s(_{2,3}RUNTIME_PSEUDO_RELOC_LIST(_END)?__)$", line)
        value = re.search(r"0x([0-9a-f]{8})\s", line)
        if name and value:
            found[name.group(1).lstrip("_")] = int(value.group(1), 16)
    if len(found) < 2:
        return None
    return found["RUNTIME_PSEUDO_RELOC_LIST_END__"] - found["RUNTIME_PSEUDO_RELOC_LIST__"]


def split_by_floor(above):
    """(instructions a Pentium Pro lacks too {function: (address, [text])}, count of the rest)."""
    beyond, pentium_pro = {}, 0
    for function, (address, instructions) in above.items():
        for text in instructions:
            if PENTIUM_PRO_HAS.match(mnemonic_of(text)):
                pentium_pro += 1
            else:
                beyond.setdefault(function, (address, []))[1].append(text)
    return beyond, pentium_pro


def check_code(label, path, args, dispatched, allowed, data, imports):
    """The instruction, runtime-member and data-import problems of one shipped file."""
    problems = []
    for dll, name in imports:
        if (dll, name) in data:
            problems.append(f"{label} imports the variable {dll}!{name}: the files import functions only, "
                            f"since their start-up code does not apply pseudo-relocations")
    relocations = pseudo_relocations(objdump(args.objdump, "-t", path))
    if relocations is None:
        problems.append(f"{label} has no symbol table (stripped?): its functions cannot be named")
    elif relocations:
        problems.append(f"{label} holds {relocations} bytes of pseudo-relocations (data reached by auto-import), "
                        f"which its start-up code does not apply")
    map_path = os.path.splitext(path)[0] + ".map"
    code, members = read_map(map_path) if os.path.exists(map_path) else ([], None)
    if members is None:
        problems.append(f"{label}: no link map {os.path.basename(map_path)} beside it, so its runtime "
                        f"objects cannot be named")
    else:
        for member, referrer in members:
            if not any(p.match(member) for p in allowed):
                problems.append(f"{label} links the runtime object {member}, which runtime-objects.txt "
                                f"does not list (taken for {referrer})")
    above = instructions_above_floor(objdump(args.objdump, "-d", path), dispatched)
    by_object = {}
    for function, (address, instructions) in sorted(above.items()):
        where = object_at(code, address)
        by_object[where] = by_object.get(where, 0) + len(instructions)
        problems.append(f"{label}: {len(instructions)} instruction(s) above the i486 in {function} ({where}), "
                        f"first: {instructions[0]}")
    for where, count in sorted(by_object.items(), key=lambda item: -item[1]):
        problems.append(f"{label}: {count} instruction(s) above the i486 from {where}")
    return problems


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument("--objdump", default="i686-w64-mingw32-objdump")
    parser.add_argument("--built-by-others", action="store_true",
                        help="files built by others (the NSIS stub and plug-ins): imports, and instructions "
                             "above the Pentium Pro")
    parser.add_argument("files", nargs="+")
    args = parser.parse_args()

    tables, data = read_tables(os.path.join(HERE, "exports"))
    dispatched = read_dispatched(os.path.join(HERE, "dispatched-code.txt"))
    allowed = read_allowed_members(os.path.join(HERE, "runtime-objects.txt"))
    failed = 0
    for path in args.files:
        label = os.path.basename(path)
        try:
            imports = imports_of(objdump(args.objdump, "-p", path))
            problems = check_imports(label, imports, tables)
            if not imports:
                problems.append(f"{label}: no import table read")
            if args.built_by_others:
                above, count = split_by_floor(instructions_above_floor(objdump(args.objdump, "-d", path), []))
                if count:
                    print(f"note: {label}: {count} instruction(s) a Pentium Pro has and a 486 or Pentium lacks "
                          f"(built by others: the user's guide names its floor)")
                for function, (_, instructions) in sorted(above.items()):
                    problems.append(f"{label}: {len(instructions)} instruction(s) above the Pentium Pro in "
                                    f"{function}, first: {instructions[0]}")
            else:
                problems += check_code(label, path, args, dispatched, allowed, data, imports)
        except OSError as error:
            print(f"FAILED: {label} could not be read: {error}")
            return 2
        for problem in problems:
            print("FAILED: " + problem)
        failed += len(problems)
        if not problems:
            print(f"ok: {label}: {len(imports)} imports, each exported by Windows 95, 98 and NT 4.0"
                  + ("; no instruction above the Pentium Pro" if args.built_by_others
                     else "; no instruction above the i486"))
    return 1 if failed else 0


if __name__ == "__main__":
    sys.exit(main())
