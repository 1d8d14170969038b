# Run by tools/count-seams.sh under gdb: counts the calls into filled slots while one symbol is
# placed from its keypad (the first placement of the SymbolInventory test: the keypad click,
# the click on the plan, Escape). A call is counted when the std::function called lives in a
# slot table or is a single slot; the tables and slots are named by count-seams.sh in
# KELVANE_SLOT_TABLES ("Accessor:Struct ...") and KELVANE_SINGLE_SLOTS ("Accessor ...").
# Calls the compiler inlined are not seen; an empty slot is never called, so it is not counted.
import os
import re

import gdb

ranges = []
counting = [False]
calls = {}


def slot_ranges():
    found = []
    for pair in os.environ.get('KELVANE_SLOT_TABLES', '').split():
        accessor, struct = pair.split(':')
        try:
            start = int(gdb.parse_and_eval('(long)&%s()' % accessor))
            size = int(gdb.parse_and_eval('sizeof(%s)' % struct))
            found.append((start, start + size, accessor))
        except gdb.error:
            pass
    for accessor in os.environ.get('KELVANE_SINGLE_SLOTS', '').split():
        try:
            start = int(gdb.parse_and_eval('(long)&%s()' % accessor))
            found.append((start, start + 32, accessor))
        except gdb.error:
            pass
    return found


class SlotCall(gdb.Breakpoint):
    def stop(self):
        if not counting[0]:
            return False
        this = int(gdb.parse_and_eval('(long)$rdi'))
        for start, end, name in ranges:
            if start <= this < end:
                calls[name] = calls.get(name, 0) + 1
                break
        return False


gdb.execute('set pagination off')
gdb.execute('set confirm off')
# The program mapped where it runs first: a position-independent program moves.
gdb.execute('starti', to_string=True)
# std::function's call operator is inlined everywhere; the handler it calls through a pointer
# is not, and gets the std::function's own address as its first argument.
gdb.execute('rbreak ^std::_Function_handler<.*>::_M_invoke', to_string=True)
addresses = set()
for bp in list(gdb.breakpoints()):
    for location in bp.locations:
        if location.address:
            addresses.add(location.address)
    bp.delete()
for address in addresses:
    SlotCall('*0x%x' % address, internal=True)
print('watching %d std::function handlers' % len(addresses))

# The first placement starts at the first keypad click and ends where the second begins.
gdb.Breakpoint('InsertSubLibrarySymbol')
gdb.execute('continue')
ranges.extend(slot_ranges())
counting[0] = True
gdb.execute('continue')
counting[0] = False
print('keypad slot calls %d (%d slot tables and single slots found)' % (sum(calls.values()),
                                                                      len(ranges)))
for name, n in sorted(calls.items()):
    print('  %-40s %d' % (name, n))
gdb.execute('kill')
