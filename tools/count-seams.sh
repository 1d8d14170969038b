#!/bin/bash
# Counts how the layers of a checkout call up, for comparing two states of the code:
#   tools/count-seams.sh [-v] [--keypad BUILD] [CHECKOUT]   (default: this script's checkout)
# -v also names what was counted (structs, single slots, statics, switches).
# --keypad BUILD also runs BUILD/tests/test_app (the checkout's test build) under gdb and counts
# the calls into filled slots while one symbol is placed from its keypad
# (tools/count-keypad-slots.py says how).
# It reads the C++ sources under CHECKOUT/src as text (nothing is built or run) and prints:
#   slot structs      structs holding std::function members that a routine hands out by
#                     reference (`XSlots &XSeam()`, or whatever the checkout calls them)
#   slots             the std::function members of those structs (a listener list counts once)
#   single slots      routines handing out one std::function by reference (`XSlot()`)
#   local statics     mutable function-local statics (`static` inside a function body that is
#                     neither const nor constexpr)
#   fill places       files outside src/app that assign to (or add to) a slot of those structs
#                     or a single slot; the assignments are counted beside them
#   tool switches     switch statements whose case labels are drawing tool codes, or whose
#                     condition is a tool code
# Needs bash and python3. Works on any checkout, also one from before the seams got their
# present names, since structs and accessors are found by their shape, not their names.
set -euo pipefail
verbose=0
keypad=""
while [ $# -gt 0 ]; do
    case "$1" in
    -v) verbose=1 ;;
    --keypad) keypad="$2"; shift ;;
    *) break ;;
    esac
    shift
done
root="${1:-$(dirname "$0")/..}"
names="$(mktemp)"
trap 'rm -f "$names"' EXIT
[ -d "$root/src" ] || { echo "count-seams: no src folder in $root" >&2; exit 1; }

python3 - "$root" "$verbose" "$names" <<'PY'
import os, re, sys

root = sys.argv[1]
verbose = sys.argv[2] == '1'
src = os.path.join(root, 'src')
files = {}
for folder, _, names in os.walk(src):
    for name in names:
        if name.endswith(('.h', '.cpp')):
            path = os.path.join(folder, name)
            with open(path, encoding='utf-8', errors='replace') as f:
                files[os.path.relpath(path, root)] = f.read()

def strip(text):
    """Comments, strings and character literals blanked, line breaks kept."""
    out = re.sub(r'//[^\n]*|/\*.*?\*/|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])*\'',
                 lambda m: re.sub(r'[^\n]', ' ', m.group(0)) if m.group(0)[0] == '/' else '""',
                 text, flags=re.S)
    return out

code = {path: strip(text) for path, text in files.items()}

def body(text, open_at):
    """The text between the brace at `open_at` and its partner."""
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == '{':
            depth += 1
        elif text[i] == '}':
            depth -= 1
            if depth == 0:
                return text[open_at + 1:i]
    return text[open_at + 1:]

# Structs with std::function members, by name.
structs = {}
for path, text in code.items():
    if not path.endswith('.h'):
        continue
    for m in re.finditer(r'\b(?:struct|class)\s+(\w+)\s*(?::[^{;]*)?\{', text):
        inner = body(text, m.end() - 1)
        # Only the struct's own level: nested structs' and functions' bodies are left out.
        flat, depth = [], 0
        for ch in inner:
            if ch == '{':
                depth += 1
            elif ch == '}':
                depth -= 1
            elif depth == 0:
                flat.append(ch)
        own = ''.join(flat)
        slots = len(re.findall(r'std::function\s*<', own))
        # A table of slots is mostly slots: a class with one std::function among its
        # methods (a document's change listener) is none.
        statements = [st for st in own.split(';')
                      if st.strip() and not re.match(r'\s*(?:using|public|private|protected)\b', st)]
        if slots and 2 * slots >= len(statements):
            structs.setdefault(m.group(1), (path, slots))

# The accessors that hand such a struct out: `Name &Accessor()`.
all_code = '\n'.join(code.values())
accessors = {}
for name in structs:
    for m in re.finditer(r'\b' + name + r'\s*&\s*(\w+)\s*\(\s*\)', all_code):
        accessors.setdefault(m.group(1), name)
seam_structs = sorted(set(accessors.values()))
slot_count = sum(structs[s][1] for s in seam_structs)

# Single slots: a routine returning a std::function (or an alias of one) by reference.
aliases = set()
for m in re.finditer(r'using\s+(\w+)\s*=\s*std::function\s*<', all_code):
    aliases.add(m.group(1))
single = set()
for text in code.values():
    for m in re.finditer(r'std::function\s*<', text):
        # The template argument list, then `&Name()`.
        depth, i = 0, m.end() - 1
        while i < len(text):
            if text[i] == '<':
                depth += 1
            elif text[i] == '>':
                depth -= 1
                if depth == 0:
                    break
            i += 1
        r = re.match(r'\s*&\s*(\w+)\s*\(\s*\)', text[i + 1:])
        if r:
            single.add(r.group(1))
    for alias in aliases:
        for r in re.finditer(r'\b' + alias + r'\s*&\s*(\w+)\s*\(\s*\)', text):
            single.add(r.group(1))

# Mutable function-local statics: `static` at statement start inside a function body.
def function_bodies(text):
    """Spans of the outermost function bodies (a brace after `)`, const, override, noexcept
    or a lambda's `]`/`)`) of a file."""
    spans, depth, stack = [], 0, []
    for m in re.finditer(r'[{}]', text):
        if m.group(0) == '{':
            before = text[max(0, m.start() - 200):m.start()]
            head = re.sub(r'\s+', ' ', before).rstrip()
            is_function = bool(re.search(
                r'\)\s*(?:const|override|final|noexcept|mutable|->\s*[\w:<>,\s*&]+)*\s*$', head)) \
                and not re.search(r'\b(?:if|for|while|switch|catch)\s*\([^()]*(?:\([^()]*\)[^()]*)*\)\s*$', head)
            stack.append(is_function and not any(stack))
            if stack[-1]:
                start = m.start()
        else:
            if stack:
                if stack.pop():
                    spans.append((start, m.start()))
    return spans

local_statics = 0
static_places = []
for path, text in code.items():
    for a, b in function_bodies(text):
        part = text[a:b]
        for m in re.finditer(r'(?:^|[;{}])\s*static\s+(?!const\b|constexpr\b|_assert|_cast)'
                             r'(?:thread_local\s+)?([^;]*);', part):
            decl = m.group(1)
            if re.match(r'\s*(?:const|constexpr)\b', decl) or re.search(r'\bconst\s+\w+\s*(?:=|\{|\()', decl):
                continue
            local_statics += 1
            static_places.append(f'{path}: static {" ".join(decl.split())[:70]}')

# Fill places: outside src/app, a slot of a seam struct or a single slot set or added to.
seam_call = '|'.join(sorted(accessors)) or 'NO_ACCESSOR'
single_call = '|'.join(sorted(single)) or 'NO_SINGLE'
fill_files, fill_lines = set(), 0
direct = re.compile(r'\b(?:' + seam_call + r')\s*\(\s*\)\s*(?:\.\s*\w+\s*)?'
                    r'(?:=(?!=)|\.\s*(?:push_back|emplace_back)\s*\()')
# A setter that stores its argument (`XSlot() = std::move(arg)`) is no fill: its caller is.
single_fill = re.compile(r'\b(?:' + single_call + r')\s*\(\s*\)\s*=(?!=)(?!\s*std::move\s*\(\s*\w+\s*\)\s*;)')
bound = re.compile(r'(?:auto|\b(?:' + '|'.join(seam_structs or ['NO_STRUCT']) + r'))\s*&\s*(\w+)\s*=\s*(?:'
                   + seam_call + r')\s*\(\s*\)\s*;')
for path, text in code.items():
    if path.startswith('src/app/'):
        continue
    count = len(direct.findall(text)) + len(single_fill.findall(text))
    for b in bound.finditer(text):
        count += len(re.findall(r'\b' + b.group(1) + r'\s*\.\s*\w+\s*(?:=(?!=)|\.\s*(?:push_back|emplace_back)\s*\()',
                                text[b.end():]))
    if count:
        fill_files.add(path)
        fill_lines += count

# Switch statements over tool codes.
tool_names = ['LineTool', 'PolylineTool', 'RectangleTool', 'CircleTool', 'EllipseTool', 'ArcTool',
              'TextBoxTool', 'LabelTool', 'ImageBoxTool', 'DimensionTool', 'BoxTool',
              'CurvedWireTool', 'StraightWireTool', 'SweepingWireTool', 'WallTool',
              'ScaleCalculatorTool', 'DistanceTool', 'AreaTool', 'SymbolSizeTool']
tool_switches = 0
switch_places = []
for path, text in code.items():
    for m in re.finditer(r'\bswitch\s*\(([^)]*(?:\([^)]*\)[^)]*)*)\)\s*\{', text):
        cond = m.group(1)
        inner = body(text, m.end() - 1)
        labels = re.findall(r'\bcase\s+([^:]+):', inner)
        if re.search(r'[Tt]oolCode|\bcode\b.*[Tt]ool|[Tt]ool\w*\.toolCode', cond) or \
                any(l.strip() in tool_names for l in labels):
            tool_switches += 1
            switch_places.append(f'{path}: switch ({" ".join(cond.split())})')

with open(sys.argv[3], 'w') as f:
    f.write(' '.join(f'{a}:{s}' for a, s in sorted(accessors.items())) + '\n')
    f.write(' '.join(sorted(single)) + '\n')

print(f'checkout         {os.path.abspath(root)}')
print(f'slot structs     {len(seam_structs)}')
print(f'slots            {slot_count}')
print(f'single slots     {len(single)}')
print(f'local statics    {local_statics}')
print(f'fill places      {len(fill_files)} files, {fill_lines} assignments')
for path in sorted(fill_files):
    print(f'                   {path}')
print(f'tool switches    {tool_switches}')
if verbose:
    print('\nslot structs:')
    for name in seam_structs:
        accessor = ', '.join(a for a, s in accessors.items() if s == name)
        print(f'  {name} ({structs[name][1]}) via {accessor}  [{structs[name][0]}]')
    print('single slots:\n  ' + '\n  '.join(sorted(single)))
    print('local statics:\n  ' + '\n  '.join(sorted(static_places)))
    print('tool switches:\n  ' + '\n  '.join(switch_places))
PY

if [ -n "$keypad" ]; then
    KELVANE_SLOT_TABLES="$(sed -n 1p "$names")" KELVANE_SINGLE_SLOTS="$(sed -n 2p "$names")" \
        QT_QPA_PLATFORM=offscreen KELVANE_TEST_MODE=1 ASAN_OPTIONS=detect_leaks=0 \
        gdb -batch -nx -x "$(dirname "$0")/count-keypad-slots.py" --args \
        "$keypad/tests/test_app" \
        --gtest_filter=SymbolInventory.EveryPowerAndStructuredSymbolArrivesWithItsKindsItems 2>&1 |
        sed -n '/^watching\|^keypad slot calls\|^  [A-Za-z]/p'
fi
