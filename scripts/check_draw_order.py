#!/usr/bin/env python3
"""Two random numbers drawn in the arguments of one call come in an order the compiler picks
(GCC takes them from the right, clang from the left), so the desktop and the web would part.
Prints each call of src/ with draws in two of its arguments and fails if there is one; draw
them into named values first, one statement each."""
import pathlib
import re
import sys

DRAW = re.compile(r'(\.|->)\s*(random|range|irange|unit|chance|next_u64)\s*\(|\(\s*rnd\b')
CALL = re.compile(r'[A-Za-z_][A-Za-z0-9_:]*\s*(<[^;{}()]*>)?\s*\($')


def closing(text, open_at):
    depth = 0
    for i in range(open_at, len(text)):
        if text[i] == '(':
            depth += 1
        elif text[i] == ')':
            depth -= 1
            if depth == 0:
                return i
    return len(text)


def arguments(text, open_at, close_at):
    parts, depth, start = [], 0, open_at + 1
    for i in range(open_at + 1, close_at):
        c = text[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
        elif c == ',' and depth == 0:
            parts.append(text[start:i])
            start = i + 1
    parts.append(text[start:close_at])
    return parts


def main():
    root = pathlib.Path(__file__).resolve().parent.parent / 'src'
    bad = []
    for path in sorted(root.rglob('*')):
        if path.suffix not in ('.cpp', '.h'):
            continue
        text = re.sub(r'//[^\n]*', lambda m: ' ' * len(m.group()), path.read_text())
        for m in re.finditer(r'\(', text):
            if not CALL.search(text[max(0, m.start() - 80):m.start() + 1]):
                continue
            args = arguments(text, m.start(), closing(text, m.start()))
            if sum(1 for a in args if DRAW.search(a)) >= 2:
                line = text.count('\n', 0, m.start()) + 1
                bad.append(f'{path.relative_to(root.parent)}:{line}: random draws in two arguments')
    for b in bad:
        print(b)
    if bad:
        print('check_draw_order: draw them one statement at a time, in the order wanted')
    return 1 if bad else 0


if __name__ == '__main__':
    sys.exit(main())
