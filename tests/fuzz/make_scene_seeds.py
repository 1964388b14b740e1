#!/usr/bin/env python3
"""Writes the seeds of fuzz_scene into tests/fuzz/corpus/scene/ from the demo's data folder, and
its dictionary tests/fuzz/scene.dict (the data's keys, class names and enum keys).

A seed is one plist: "ROOT" holds attributes-pass entries, "connections" the connections-pass
entries. Each seed is the demo world's scene screen with one level section as its start section
(all of a demo section with the hero, or one placed object of each further kind alone), plus every model those
reach through ids (assets, components, animations, sprites, sounds, fonts, atlases), the general
settings and the atlases. Run it again when the demo changes: python3 tests/fuzz/make_scene_seeds.py
"""
import os
import plistlib
import re
from xml.sax.saxutils import escape

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, '..', '..', 'demo', 'data')
OUT = os.path.join(HERE, 'corpus', 'scene')
# Models a scene never reaches: the screen-flow graph and the UI screens.
LEFT_OUT = re.compile(r'^(QXNode|QXModelScreen$)')


def read(kind):
    """{id: (class, entry)} of every entry of that pass."""
    found = {}
    for name in sorted(os.listdir(DATA)):
        m = re.match(r'^(\w+)\.\d+\.%s\.xml$' % kind, name)
        if not m:
            continue
        with open(os.path.join(DATA, name), 'rb') as f:
            for entry in plistlib.load(f)['ROOT']:
                found[entry['id']] = (m.group(1), entry)
    return found


def strings(value, key=None):
    """Texts of a connections entry, with the key each sits under."""
    if isinstance(value, str):
        yield key, value
    elif isinstance(value, dict):
        for k, v in value.items():
            yield from strings(v, k)
    elif isinstance(value, list):
        for v in value:
            yield from strings(v, key)


def references(i):
    """Ids a model names: every id of its connections entry, and the enum choices of its
    attributes entry that are models (other numbers there, depths and flags, name nothing)."""
    found = [t for k, t in strings(conns.get(i, (None, {}))[1]) if k not in ('id', 'attributesCount')]
    found += [t for k, t in strings(attrs[i][1]) if k == 'selectedStringValue']
    return [t for t in found if t.isdigit() and t != i and t in cls]


def plist(value):
    if isinstance(value, dict):
        return '<dict>' + ''.join('<key>%s</key>%s' % (escape(k), plist(v)) for k, v in value.items()) + '</dict>'
    if isinstance(value, list):
        return '<array>' + ''.join(plist(v) for v in value) + '</array>'
    return '<string>%s</string>' % escape(str(value))


attrs = read('attributes')
conns = read('connections')
cls = {i: c for i, (c, _) in attrs.items()}
scene_screen = next(i for i, c in cls.items() if c == 'QXModelScreenScene')
always = [i for i, c in cls.items() if c in ('QXModelGeneralSettings', 'QXModelAtlas')] + [scene_screen]


def closure(start):
    seen, todo = set(), list(start)
    while todo:
        i = todo.pop()
        if i in seen or i not in cls or (LEFT_OUT.match(cls[i]) and i != scene_screen):
            continue
        seen.add(i)
        if cls[i] == 'QXModelAtlas':
            continue  # it lists every sprite of the game; the seed keeps those it reaches
        todo.extend(references(i))
    return seen


def seed(name, section, children):
    """The section as the start section of the scene with only those children."""
    kids = set(children)
    linkers = [l for l in conns[section][1].get('childLinkers', [])
               if {conns[l][1].get('objectA'), conns[l][1].get('objectB')} <= kids]
    members = closure(always + list(children) + linkers)
    # Other sections stay out: the closure reaches them only through the scene screen.
    members = {i for i in members if cls[i] != 'QXModelLevelSection'} | {section}
    order = sorted(members, key=lambda i: (cls[i] != 'QXModelGeneralSettings', cls[i], int(i)))
    root, links = [], []
    for i in order:
        entry = dict(attrs[i][1])
        if i == section:
            entry['initSection'] = '1'
            entry['Start Distance'] = {'value': '0.000000'}
        root.append(entry)
        if i in conns:
            link = dict(conns[i][1])
            if i == section:
                link['children'] = list(children)
                link['childLinkers'] = linkers
            if cls[i] == 'QXModelAtlas':
                link['sprites'] = [x for x in link.get('sprites', []) if x in members]
            links.append(link)
    text = ('<?xml version="1.0" encoding="UTF-8"?>\n<plist version="1.0"><dict><key>ROOT</key>%s'
            '<key>connections</key>%s</dict></plist>\n' % (plist(root), plist(links)))
    with open(os.path.join(OUT, name + '.plist'), 'w') as f:
        f.write(text)
    return len(text)


os.makedirs(OUT, exist_ok=True)
# Inputs reduced from findings ("found-*") stay; the seeds are written anew.
for old in os.listdir(OUT):
    if not old.startswith('found-'):
        os.remove(os.path.join(OUT, old))
sections = [i for i, c in cls.items() if c == 'QXModelLevelSection' and attrs[i][1].get('parentScreenId') == scene_screen]
heroes = [c for s in sections for c in conns[s][1].get('children', []) if cls.get(c) == 'QXModelObjectAssetCharacter']
hero = heroes[0]
sizes = {}
kinds = set()
for s in sections:
    name = re.sub(r'\W+', '-', attrs[s][1]['Name']['value'].lower())
    children = conns[s][1].get('children', [])
    sizes['section-' + name] = seed('section-' + name, s, ([hero] if hero not in children else []) + children)
    # One seed for each further kind of placed object, alone in the section.
    for c in children:
        if cls[c] in kinds or c == hero:
            continue
        kinds.add(cls[c])
        label = cls[c].replace('QXModelObject', '').replace('Asset', '').lower() or 'object'
        sizes['kind-' + label] = seed('kind-' + label, s, [c])

words = set()
for name in os.listdir(DATA):
    if name.endswith('.xml'):
        with open(os.path.join(DATA, name), encoding='utf-8') as f:
            text = f.read()
        words.update(re.findall(r'<key>([^<]{1,40})</key>', text))
        words.update(re.findall(r'<string>([kgQ][A-Za-z]{3,40})</string>', text))
with open(os.path.join(HERE, 'scene.dict'), 'w') as f:
    f.write('# Keys, class names and enum keys of the demo data, for fuzz_scene (-dict=tests/fuzz/scene.dict).\n')
    for w in sorted(w for w in words if '"' not in w and '\\' not in w):
        # libFuzzer reads the dictionary as bytes: anything past ASCII is escaped.
        f.write('"%s"\n' % ''.join(c if ord(c) < 128 else ''.join('\\x%02X' % b for b in c.encode()) for c in w))
print('%d seeds, %d to %d bytes; %d dictionary words' % (len(sizes), min(sizes.values()), max(sizes.values()), len(words)))
