#!/usr/bin/env python3
"""Writes damaged game folders from the demo game's data, one folder per case.

Each case copies demo/ (data, icon.ico, Default.png) and damages it in one way: missing, empty or
truncated files, files that are not model files, values of the wrong kind, ids of models of the
wrong class, cycles between linkers, instances, groups and screens, NaN and huge numbers, huge
strings, and missing or broken images, fonts, sounds, icon and splash. A case built on the "world"
base also sends the start node's "Load" link to the gameplay scene, so that the first thing shown
is the world built from the damaged models.

    python3 make_damaged.py OUT [--demo DEMO_DIR] [--only NAME,...]

writes OUT/<case>/ and OUT/cases.tsv (name, base, expected outcome, what is damaged). The
expected outcome is "start" (the first screen opens), "refuse" (a clear message and a non-zero
exit) or "stay" (the loading screen stays with its error line, as for a game without a start
scene). Standard library only; the output is deterministic.
"""

import argparse
import glob
import math
import os
import plistlib
import shutil
import sys
from xml.sax.saxutils import quoteattr

HUGE_TEXT = 'W' * (1 << 20)


class Folder:
    """One game folder under construction, with plist helpers for its model files."""

    def __init__(self, path):
        self.path = path
        self.data = os.path.join(path, 'data')

    def file(self, cls, kind='attributes'):
        return os.path.join(self.data, '%s.0.%s.xml' % (cls, kind))

    def read(self, cls, kind='attributes'):
        with open(self.file(cls, kind), 'rb') as f:
            return plistlib.load(f)

    def write(self, cls, kind, value):
        with open(self.file(cls, kind), 'wb') as f:
            plistlib.dump(value, f, fmt=plistlib.FMT_XML, sort_keys=False)

    def entries(self, cls, kind='attributes'):
        return self.read(cls, kind)['ROOT']

    def edit(self, cls, kind, change):
        """Calls change(entry) on every entry of a model file and writes the file back."""
        doc = self.read(cls, kind)
        for entry in doc['ROOT']:
            change(entry)
        self.write(cls, kind, doc)

    def classes(self, kind='attributes'):
        suffix = '.0.%s.xml' % kind
        return sorted(os.path.basename(p)[:-len(suffix)] for p in glob.glob(os.path.join(self.data, '*' + suffix)))

    def bytes_of(self, rel):
        with open(os.path.join(self.path, rel), 'rb') as f:
            return f.read()

    def put(self, rel, data):
        path = os.path.join(self.path, rel)
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, 'wb') as f:
            f.write(data if isinstance(data, bytes) else data.encode())

    def remove(self, pattern):
        for p in glob.glob(os.path.join(self.path, pattern)):
            if os.path.isdir(p):
                shutil.rmtree(p)
            else:
                os.remove(p)

    def truncate(self, rel, fraction=0.5):
        data = self.bytes_of(rel)
        self.put(rel, data[:int(len(data) * fraction)])

    def store(self, entries):
        """A player store as the player writes it, in the folder the runner gives as the data home."""
        name = self.entries(GS)[0]['Application Name']['value']
        lines = ['<?xml version="1.0" encoding="UTF-8"?>', '<userDefaults>']
        lines += ['<e k=%s v=%s/>' % (quoteattr(k), quoteattr(v)) for k, v in entries.items()]
        self.put(os.path.join('home', 'qxplayer', name, 'UserDefault.xml'), '\n'.join(lines + ['</userDefaults>', '']))

    def ids_of(self, cls):
        return [e['id'] for e in self.entries(cls)]

    def id_of(self, cls, name):
        for e in self.entries(cls):
            if e.get('Name', {}).get('value') == name:
                return e['id']
        raise SystemExit('no %s named %s in the demo' % (cls, name))


# --- value rewriting ---------------------------------------------------------------------------


# Keys that tie the world together (which section starts it, which scene owns a section); the
# value cases leave them alone so that the damaged world is still built.
KEPT_KEYS = ('id', 'className', 'initSection', 'parentScreenId')


def _is_number(text):
    try:
        float(text)
        return True
    except (TypeError, ValueError):
        return False


def _is_point(text):
    return isinstance(text, str) and text.startswith('{') and text.endswith('}') and ',' in text \
        and '{{' not in text


def rewrite_values(folder, classes, number=None, point=None, plain=None):
    """Replaces numbers ("value", "variableValue") and points in attribute dictionaries, and the
    plain number keys of entries (ids and class names stay), in the given classes' files."""

    def change(entry):
        for key, value in list(entry.items()):
            if key in KEPT_KEYS:
                continue
            if isinstance(value, dict):
                for k in ('value', 'variableValue'):
                    v = value.get(k)
                    if point and _is_point(v):
                        value[k] = point(v)
                    elif number and _is_number(v):
                        value[k] = number(v)
            elif isinstance(value, str) and plain:
                if _is_point(value) or _is_number(value):
                    entry[key] = plain(value)

    for cls in classes:
        folder.edit(cls, 'attributes', change)


def world_classes(folder):
    """Model classes of the gameplay world: placed objects, assets, components, sections, linkers."""
    return [c for c in folder.classes() if c.startswith(('QXModelObjectAsset', 'QXModelAsset', 'QXModelComponent',
                                                         'QXModelLevelSection', 'QXModelLinker',
                                                         'QXModelObjectInstance', 'QXModelObjectGroup'))
            or c == 'QXModelObject']


def ui_classes(folder):
    return [c for c in folder.classes() if c.startswith(('QXModelObjectButton', 'QXModelObjectLabel',
                                                         'QXModelObjectImage', 'QXModelObjectBackground',
                                                         'QXModelObjectLoadingBar', 'QXModelObjectCharacterSelector',
                                                         'QXModelObjectLockButton', 'QXModelObjectSwipeControl',
                                                         'QXModelObjectManipulator', 'QXModelObjectEventObserver',
                                                         'QXModelObjectUnlocker', 'QXModelObjectAccelerometer'))]


def _cycle(values):
    i = [0]

    def next_value(_old):
        v = values[i[0] % len(values)]
        i[0] += 1
        return v
    return next_value


# --- the cases ---------------------------------------------------------------------------------
# Each case: (name, base, expected, what, damage(folder)).

CASES = []


def case(name, expected, what, base='menu'):
    def register(damage):
        CASES.append((name, base, expected, what, damage))
        return damage
    return register


GS = 'QXModelGeneralSettings'

# Missing files.
case('no-data-folder', 'refuse', 'no data folder at all')(lambda f: f.remove('data'))
case('no-general-settings', 'refuse', 'general settings file missing')(lambda f: f.remove('data/%s.0.*' % GS))
case('data-is-a-file', 'refuse', 'a file named "data" in place of the data folder')(
    lambda f: (f.remove('data'), f.put('data', b'not a folder')))


@case('settings-of-another-class', 'refuse', 'the general settings file holds only a screen entry')
def _(f):
    screen = f.entries('QXModelScreen')[0]
    f.write(GS, 'attributes', {'ROOT': [screen]})


case('no-start-node', 'stay', 'start node file missing: nothing to open after loading')(
    lambda f: f.remove('data/QXNodeUIStart.0.*'))
case('no-screens', 'stay', 'UI screen models missing')(lambda f: f.remove('data/QXModelScreen.0.*'))
case('no-connections', 'stay', 'every connections file missing')(lambda f: f.remove('data/*.connections.xml'))
case('no-sprites', 'start', 'sprite models missing', 'world')(lambda f: f.remove('data/QXModelSprite.0.*'))
case('no-level-sections', 'start', 'level sections missing', 'world')(
    lambda f: f.remove('data/QXModelLevelSection.0.*'))
case('no-characters', 'start', 'character assets missing', 'world')(
    lambda f: f.remove('data/QXModelAssetCharacter.0.*'))
case('no-components', 'start', 'every component model missing', 'world')(
    lambda f: f.remove('data/QXModelComponent*'))

# Empty files.
case('empty-general-settings', 'refuse', 'general settings file empty')(
    lambda f: f.put('data/%s.0.attributes.xml' % GS, b''))
case('empty-screens', 'stay', 'UI screen models file empty')(
    lambda f: f.put('data/QXModelScreen.0.attributes.xml', b''))


@case('empty-model-files', 'stay', 'every model file but the general settings empty', 'world')
def _(f):
    for p in glob.glob(os.path.join(f.data, '*.xml')):
        if not os.path.basename(p).startswith(GS + '.'):
            open(p, 'wb').close()


# Truncated XML.
case('truncated-general-settings', 'refuse', 'general settings cut in half')(
    lambda f: f.truncate('data/%s.0.attributes.xml' % GS))
case('truncated-sprites', 'start', 'sprite models cut in half', 'world')(
    lambda f: f.truncate('data/QXModelSprite.0.attributes.xml'))
case('truncated-sections', 'start', 'level section connections cut in half', 'world')(
    lambda f: f.truncate('data/QXModelLevelSection.0.connections.xml'))
case('truncated-units', 'start', 'unit objects cut before their last entry closes', 'world')(
    lambda f: f.truncate('data/QXModelObjectAssetUnit.0.attributes.xml', 0.97))
case('truncated-atlas-plist', 'start', 'the atlas frame list cut in half')(
    lambda f: f.truncate(os.path.relpath(glob.glob(os.path.join(f.data, 'atlases', '*.plist'))[0], f.path)))
case('truncated-font', 'start', 'the bitmap font description cut in half')(
    lambda f: f.truncate(os.path.relpath(glob.glob(os.path.join(f.data, 'fonts', '*.fnt'))[0], f.path)))

# Files that are not model files.
case('garbage-scenes', 'stay', 'the scene screens file is binary garbage', 'world')(
    lambda f: f.put('data/QXModelScreenScene.0.attributes.xml', bytes(range(256)) * 8))
case('root-not-array', 'start', 'button models: "ROOT" is a dictionary')(
    lambda f: f.write('QXModelObjectButton', 'attributes', {'ROOT': {'a': 'b'}}))
case('no-root', 'start', 'label models: no "ROOT" key')(
    lambda f: f.write('QXModelObjectLabel', 'attributes', {'TOP': []}))


@case('entries-not-dicts', 'start', 'section and unit entries are texts, arrays and numbers', 'world')
def _(f):
    for cls in ('QXModelLevelSection', 'QXModelObjectAssetUnit'):
        for kind in ('attributes', 'connections'):
            f.write(cls, kind, {'ROOT': ['356', ['a'], 7, True, {}]})


case('not-a-plist', 'start', 'sprite containers: an XML document of another kind', 'world')(
    lambda f: f.put('data/QXModelSpriteContainer.0.attributes.xml', '<?xml version="1.0"?><html><body/></html>'))

# Values of the wrong kind.


@case('wrong-kinds-world', 'start', 'world values of the wrong kind: arrays, dictionaries, texts', 'world')
def _(f):
    bad = [['1', '2'], {'value': 'x'}, 'banana', '', True, 42]

    def change(entry):
        for i, (key, value) in enumerate(list(entry.items())):
            if key in KEPT_KEYS:
                continue
            b = bad[i % len(bad)]
            if isinstance(value, dict):
                k = next(iter(value), 'value')
                value[k] = b
            else:
                entry[key] = b
    for cls in world_classes(f):
        f.edit(cls, 'attributes', change)


@case('wrong-kinds-connections', 'start', 'connections of the wrong kind: texts for lists, lists for ids', 'world')
def _(f):
    def change(entry):
        for key, value in list(entry.items()):
            if key == 'id':
                continue
            if isinstance(value, list):
                entry[key] = ','.join(value) or 'none'
            elif isinstance(value, str):
                entry[key] = [value, value]
            elif isinstance(value, dict):
                entry[key] = ['connectedModelId', value]
    for cls in f.classes('connections'):
        if not cls.startswith('QXNode'):
            f.edit(cls, 'connections', change)


@case('wrong-class-names', 'start', 'entries under class names of other files and unknown ones', 'world')
def _(f):
    names = ['QXModelSprite', 'QXModelLevelSection', 'QXModelScreen', 'QXNodeUIStart', 'QXNoSuchModel', '',
             GS, 'QXModelObjectAssetCharacter']

    def change(entry):
        entry['className'] = names[int(entry['id']) % len(names)]
    for cls in ('QXModelObjectAssetUnit', 'QXModelObjectAssetPowerup', 'QXModelAssetObstacle', 'QXModelLinker'):
        f.edit(cls, 'attributes', change)


@case('wrong-texts', 'start', 'enum keys, colours, booleans and shapes of nonsense text', 'world')
def _(f):
    def change(entry):
        for key, value in entry.items():
            if not isinstance(value, dict):
                continue
            if 'selectedStringValue' in value:
                value['selectedStringValue'] = 'kNoSuchKey%s' % entry['id']
            for c in ('r', 'g', 'b', 'a'):
                if c in value:
                    value[c] = '-999999'
            if 'points' in value:
                value['points'] = ['{x,y}', '{1,2,3}', '', '{nan,1}']
            if value.get('value') in ('0', '1'):
                value['value'] = 'maybe'
    for cls in world_classes(f) + ui_classes(f):
        f.edit(cls, 'attributes', change)


# Ids of the wrong class.


@case('wrong-class-ids', 'start', 'every id in the connections but the screen flow\'s names a model of another class',
      'world')
def _(f):
    settings_id = f.ids_of(GS)[0]
    sound_id = f.ids_of('QXModelSound')[0]
    start_id = f.ids_of('QXNodeUIStart')[0]
    others = [settings_id, sound_id, start_id]

    def change(entry):
        for key, value in list(entry.items()):
            if key == 'id':
                continue
            if isinstance(value, list):
                entry[key] = [others[i % 3] for i in range(len(value))]
            elif isinstance(value, str) and value.isdigit():
                entry[key] = others[int(entry['id']) % 3]
            elif isinstance(value, dict):
                if 'connectedModelId' in value:
                    value['connectedModelId'] = others[1]
                elif 'value' in value and str(value['value']).isdigit():
                    value['value'] = others[int(entry['id']) % 3]
    for cls in f.classes('connections'):
        if not cls.startswith('QXNode'):
            f.edit(cls, 'connections', change)


@case('wrong-class-nodes', 'stay', 'the screen-flow nodes name sprites and sounds for their screens and links', 'world')
def _(f):
    sprite = f.ids_of('QXModelSprite')[0]
    sound = f.ids_of('QXModelSound')[0]

    def change(entry):
        entry['modelId'] = sound
        for value in entry.values():
            if isinstance(value, dict) and 'connectedModelId' in value:
                value['connectedModelId'] = sprite
    for cls in f.classes('connections'):
        if cls.startswith('QXNode') and cls != 'QXNodeUIStart':
            f.edit(cls, 'connections', change)


@case('wrong-class-choices', 'start', 'id-valued choices (fonts, assets, characters) name sounds and screens')
def _(f):
    sound_id = f.ids_of('QXModelSound')[0]
    screen_id = f.ids_of('QXModelScreen')[0]

    def change(entry):
        for value in entry.values():
            if isinstance(value, dict) and str(value.get('selectedStringValue', '')).isdigit():
                value['selectedStringValue'] = sound_id if int(entry['id']) % 2 else screen_id
    for cls in f.classes():
        f.edit(cls, 'attributes', change)


@case('wrong-class-choices-world', 'start', 'id-valued world choices (assets, teleport groups, paths) name '
      'sections, the scene and the character', 'world')
def _(f):
    others = [f.ids_of('QXModelLevelSection')[0], f.ids_of('QXModelScreenScene')[0],
              f.ids_of('QXModelObjectAssetCharacter')[0], f.ids_of('QXModelAssetCharacter')[0]]

    def change(entry):
        for value in entry.values():
            if isinstance(value, dict) and str(value.get('selectedStringValue', '')).isdigit():
                value['selectedStringValue'] = others[int(entry['id']) % len(others)]
    for cls in world_classes(f):
        f.edit(cls, 'attributes', change)


@case('self-choices-world', 'start', 'id-valued world choices and asset links naming their own model', 'world')
def _(f):
    def change(entry):
        for value in entry.values():
            if isinstance(value, dict) and str(value.get('selectedStringValue', '')).isdigit():
                value['selectedStringValue'] = entry['id']

    def change_links(entry):
        for value in entry.values():
            if isinstance(value, dict) and str(value.get('value', '')).isdigit():
                value['value'] = entry['id']
    for cls in world_classes(f):
        f.edit(cls, 'attributes', change)
        f.edit(cls, 'connections', change_links)


@case('start-links-to-sprite', 'stay', 'the start node\'s "Load" and its screen name a sprite')
def _(f):
    sprite = f.ids_of('QXModelSprite')[0]

    def change(entry):
        entry['modelId'] = sprite
        entry['Load']['connectedModelId'] = sprite
    f.edit('QXNodeUIStart', 'connections', change)


@case('duplicate-ids', 'start', 'unit, powerup and sprite entries carry the ids of screens and sections', 'world')
def _(f):
    taken = f.ids_of('QXModelScreen') + f.ids_of('QXModelLevelSection') + f.ids_of('QXModelScreenScene')

    for cls in ('QXModelObjectAssetUnit', 'QXModelObjectAssetPowerup', 'QXModelSprite'):
        i = [0]

        def change(entry):
            entry['id'] = taken[i[0] % len(taken)]
            i[0] += 1
        f.edit(cls, 'attributes', change)


@case('odd-ids', 'start', 'ids of 0, negative, beyond 32 bits and not numbers', 'world')
def _(f):
    odd = _cycle(['0', '-1', '4294967296', '99999999999999999999', 'x7', '', '  12', '1e3'])
    for cls in ('QXModelObjectAssetUnit', 'QXModelObjectAssetPowerup', 'QXModelComponentHealth'):
        f.edit(cls, 'attributes', lambda e: e.__setitem__('id', odd(None)))

# Cycles between linkers, instances, groups and screens.


def _section_holding(f, child_id):
    for e in f.entries('QXModelLevelSection', 'connections'):
        if child_id in e.get('children', []) or child_id in e.get('childLinkers', []):
            return e['id']
    raise SystemExit('no section holds %s' % child_id)


@case('instance-cycles', 'start', 'an instance of itself, and two instances of each other', 'world')
def _(f):
    inst = f.entries('QXModelObjectInstance')[0]
    section = _section_holding(f, inst['id'])
    attrs = f.read('QXModelObjectInstance')
    a, b = dict(inst), dict(inst)
    a['id'], b['id'] = '70001', '70002'
    attrs['ROOT'] += [a, b]
    f.write('QXModelObjectInstance', 'attributes', attrs)
    conns = f.read('QXModelObjectInstance', 'connections')
    conns['ROOT'][0]['reference'] = inst['id']
    conns['ROOT'] += [{'id': '70001', 'reference': '70002'}, {'id': '70002', 'reference': '70001'}]
    f.write('QXModelObjectInstance', 'connections', conns)
    f.edit('QXModelLevelSection', 'connections',
           lambda e: e['children'].extend(['70001', '70002']) if e['id'] == section else None)


@case('linker-cycles', 'start', 'a linker of one object to itself, a ring of linkers, linkers of instances', 'world')
def _(f):
    link = f.entries('QXModelLinker')[0]
    conn = f.entries('QXModelLinker', 'connections')[0]
    section = _section_holding(f, link['id'])
    inst = f.ids_of('QXModelObjectInstance')[0]
    attrs = f.read('QXModelLinker')
    conns = f.read('QXModelLinker', 'connections')
    a, b = conn['objectA'], conn['objectB']
    ring = [('70101', a, a), ('70102', a, b), ('70103', b, a), ('70104', inst, inst), ('70105', inst, a),
            ('70106', link['id'], b)]
    for lid, x, y in ring:
        e = dict(link)
        e['id'] = lid
        attrs['ROOT'].append(e)
        conns['ROOT'].append({'id': lid, 'objectA': x, 'objectB': y})
    f.write('QXModelLinker', 'attributes', attrs)
    f.write('QXModelLinker', 'connections', conns)
    f.edit('QXModelLevelSection', 'connections',
           lambda e: e['childLinkers'].extend([r[0] for r in ring]) if e['id'] == section else None)


@case('group-cycles', 'start', 'a group of itself and a group holding its own section and scene', 'world')
def _(f):
    group = f.ids_of('QXModelObjectGroup')[0]
    section = _section_holding(f, group)
    scene = f.ids_of('QXModelScreenScene')[0]
    f.edit('QXModelObjectGroup', 'connections', lambda e: e['objects'].extend([group, section, scene]))


@case('screen-cycles', 'start', 'screens and the scene among their own children', 'world')
def _(f):
    screens = f.ids_of('QXModelScreen')
    scene = f.ids_of('QXModelScreenScene')[0]
    f.edit('QXModelScreen', 'connections', lambda e: e.setdefault('children', []).extend(screens + [scene]))
    f.edit('QXModelScreenScene', 'connections', lambda e: e.setdefault('children', []).extend([scene] + screens))


@case('section-cycles', 'start', 'level sections among their own and each other\'s children', 'world')
def _(f):
    sections = f.ids_of('QXModelLevelSection')
    f.edit('QXModelLevelSection', 'connections', lambda e: e['children'].extend(sections))


@case('flow-cycles', 'start', 'screen-flow nodes linked in rings, and to themselves')
def _(f):
    def change(entry):
        for value in entry.values():
            if isinstance(value, dict) and 'connectedModelId' in value:
                value['connectedModelId'] = entry['id']
    for cls in ('QXNodeUI', 'QXNodeScene'):
        f.edit(cls, 'connections', change)


@case('component-cycles', 'start', 'an asset among its own components, components shared by every asset', 'world')
def _(f):
    comps = [i for c in f.classes() if c.startswith('QXModelComponent') for i in f.ids_of(c)]

    def change(entry):
        if 'components' in entry:
            entry['components'] = entry['components'] + [entry['id']] + comps
    for cls in f.classes('connections'):
        if cls.startswith('QXModelAsset'):
            f.edit(cls, 'connections', change)


# Deep structures.

DEPTH = 20000


def _init_section(f):
    return [e['id'] for e in f.entries('QXModelLevelSection') if e.get('initSection') == '1'][0]


def _chain(f, cls, template, link):
    """Appends DEPTH models copied from template, each linked to the next by link(next id)."""
    attrs = f.read(cls)
    conns = f.read(cls, 'connections')
    for i in range(DEPTH):
        e = dict(template)
        e['id'] = '%d' % (80000 + i)
        attrs['ROOT'].append(e)
        conns['ROOT'].append(dict(link('%d' % (80001 + i) if i + 1 < DEPTH else None), id=e['id']))
    f.write(cls, 'attributes', attrs)
    f.write(cls, 'connections', conns)
    return attrs['ROOT'], conns['ROOT']


@case('deep-groups', 'start', 'groups nested 20,000 deep, a crate at the bottom', 'world')
def _(f):
    crate = f.ids_of('QXModelObjectAssetUnit')[0]
    _chain(f, 'QXModelObjectGroup', f.entries('QXModelObjectGroup')[0], lambda n: {'objects': [n or crate]})
    init = _init_section(f)
    f.edit('QXModelLevelSection', 'connections', lambda e: e['children'].append('80000') if e['id'] == init else None)


@case('deep-instances', 'start', 'instances of instances 20,000 deep, a crate at the bottom', 'world')
def _(f):
    bottom = f.entries('QXModelObjectInstance', 'connections')[0]['reference']
    _chain(f, 'QXModelObjectInstance', f.entries('QXModelObjectInstance')[0], lambda n: {'reference': n or bottom})
    init = _init_section(f)
    f.edit('QXModelLevelSection', 'connections', lambda e: e['children'].append('80000') if e['id'] == init else None)


@case('deep-screens', 'start', 'screens as children of screens 20,000 deep under the main menu')
def _(f):
    menu = [e for e in f.entries('QXModelScreen') if e.get('key') == 'Menu'][0]
    attrs, conns = _chain(f, 'QXModelScreen', menu, lambda n: {'children': [n] if n else []})
    for i, e in enumerate(attrs[-DEPTH:]):
        e['key'] = 'Deep %d' % i
    f.write('QXModelScreen', 'attributes', {'ROOT': attrs})
    for e in conns:
        if e['id'] == menu['id']:
            e.setdefault('children', []).append('80000')
    f.write('QXModelScreen', 'connections', {'ROOT': conns})


@case('deep-nesting', 'start', 'an attribute value and a connections entry nested 100,000 arrays and dictionaries deep',
      'world')
def _(f):
    depth = 100000
    deep = '<array>' * depth + '<string>1</string>' + '</array>' * depth
    deeper = '<dict><key>k</key>' * depth + '<string>1</string>' + '</dict>' * depth
    nested = '<dict><key>value</key>' + deep + '<key>more</key>' + deeper + '</dict>'
    for cls, kind, key in (('QXModelObjectAssetUnit', 'attributes', 'Position'),
                           ('QXModelLevelSection', 'connections', 'childLinkers')):
        path = f.file(cls, kind)
        with open(path) as src:
            text = src.read()
        marker = '<key>%s</key>' % key
        at = text.index(marker) + len(marker)
        # The value after the key: a dictionary in the attributes, an array in the connections.
        close = '</dict>' if kind == 'attributes' else '</array>'
        end = text.index(close, at) + len(close)
        if text[at:end].strip().endswith('<array/>'):
            end = text.index('<array/>', at) + len('<array/>')
        with open(path, 'w') as dst:
            dst.write(text[:at] + nested + text[end:])


@case('format-strings', 'start', 'names, keys, texts and the application name full of printf conversions', 'world')
def _(f):
    fmt = '%s%n%s%n%p%999999999d%'

    def change(entry):
        for key in ('Name', 'Text', 'Application Name', 'URL', 'Product Id'):
            if isinstance(entry.get(key), dict):
                entry[key]['value'] = fmt + entry['id']
        if 'key' in entry and entry['key'] != 'QXPScreenStart':
            entry['key'] = fmt + entry['key']
    for cls in f.classes():
        f.edit(cls, 'attributes', change)


@case('bad-utf8', 'start', 'names and texts of invalid UTF-8 and control characters')
def _(f):
    marker = 'BAD-TEXT-MARKER'   # written, then replaced in the file's bytes

    def change(entry):
        for key in ('Name', 'Text'):
            if isinstance(entry.get(key), dict):
                entry[key]['value'] = marker
    for cls in ui_classes(f) + ['QXModelFont', GS]:
        f.edit(cls, 'attributes', change)
        path = f.file(cls)
        with open(path, 'rb') as src:
            data = src.read()
        with open(path, 'wb') as dst:
            dst.write(data.replace(marker.encode(), b'\xff\xfe\xc3(\xed\xa0\x80&#1;&#27;\xf4\x90\x80\x80'))


@case('degenerate-shapes', 'start', 'collision shapes of one point, a line, 100,000 points, nine points, a twist',
      'world')
def _(f):
    many = ['{%f,%f}' % (50 * math.cos(i / 1000.0), 50 * math.sin(i / 1000.0)) for i in range(100000)]
    kinds = [['{1,1}'] * 4, ['{0,0}', '{10,0}', '{20,0}', '{30,0}'], many,
             ['{%f,%f}' % (10 * math.cos(i), 10 * math.sin(i)) for i in range(9)],
             ['{0,0}', '{10,10}', '{10,0}', '{0,10}'], [], ['{0,0}', '{1e-7,0}', '{0,1e-7}'],
             ['{-1e30,-1e30}', '{1e30,-1e30}', '{1e30,1e30}']]
    i = [0]

    def change(entry):
        for value in entry.values():
            if isinstance(value, dict) and 'shapeType' in value:
                value['points'] = kinds[i[0] % len(kinds)]
                value['shapeType'] = ['1', '0', '2', '-1', '99'][i[0] % 5]
                value['oneWayCollisionVector'] = ['{0,0}', '{nan,1}', '{1e30,0}'][i[0] % 3]
                i[0] += 1
    for cls in f.classes():
        f.edit(cls, 'attributes', change)


@case('huge-counts', 'start', 'particles, spawn rates, trail lengths, path points and lives in the millions', 'world')
def _(f):
    big = {'Total Particles': '100000000.000000', 'Emission Rate': '10000000.000000', 'Spawn Rate': '0.000001',
           'Length': '100000000.000000', 'Lives': '2000000000.000000', 'Health': '1e30', 'Life': '1000000.0',
           'Start Size': '100000.0', 'Speed': '1e9', 'Wave Height': '1e9', 'Jump Counter': '1e9'}

    def change(entry):
        for key, value in entry.items():
            if key in big and isinstance(value, dict):
                value['value'] = big[key]
        if isinstance(entry.get('points'), list):
            entry['points'] = ['{%d,%d}' % (i % 300, (i * 7) % 200) for i in range(100000)]
    for cls in world_classes(f):
        f.edit(cls, 'attributes', change)


@case('tiny-durations', 'start', 'animations of a denormal duration at a huge speed, screens of huge frame counts')
def _(f):
    def change(entry):
        if 'duration' in entry:
            entry['duration'] = '1e-40'
            entry['animationSpeed'] = '1e30'
        for key in ('openFrames', 'idleFrames', 'closeFrames'):
            if key in entry:
                entry[key] = '2147483647'
    for cls in ('QXModelAnimation', 'QXModelSpriteContainer', 'QXModelScreen'):
        f.edit(cls, 'attributes', change)


# NaN and huge numbers.
case('nan-numbers', 'start', 'every world number and point NaN', 'world')(
    lambda f: rewrite_values(f, world_classes(f), number=lambda v: 'nan', point=lambda v: '{nan,nan}',
                             plain=lambda v: 'nan'))
case('infinite-numbers', 'start', 'every world number and point infinite', 'world')(
    lambda f: rewrite_values(f, world_classes(f), number=_cycle(['inf', '-inf']),
                             point=_cycle(['{inf,-inf}', '{-inf,inf}']), plain=_cycle(['inf', '-inf'])))
case('huge-numbers', 'start', 'every world number beyond float and int range', 'world')(
    lambda f: rewrite_values(f, world_classes(f), number=_cycle(['1e39', '-3.5e38', '99999999999999999999', '1e300']),
                             point=_cycle(['{1e30,-1e30}', '{3e38,3e38}', '{-1e39,1e39}']),
                             plain=_cycle(['2147483648', '-2147483649', '1e30'])))
case('tiny-numbers', 'start', 'every world number zero, negative zero or denormal', 'world')(
    lambda f: rewrite_values(f, world_classes(f), number=_cycle(['0', '-0', '1e-45', '-1e-320']),
                             point=_cycle(['{0,0}', '{-0,1e-45}']), plain=_cycle(['0', '-0'])))
case('nan-ui', 'start', 'every UI number and point NaN or huge')(
    lambda f: rewrite_values(f, ui_classes(f) + ['QXModelScreen'], number=_cycle(['nan', '1e39', '-inf']),
                             point=_cycle(['{nan,nan}', '{1e30,1e30}']), plain=_cycle(['nan', '2147483648'])))
case('nan-resources', 'start', 'sprite geometry, animation timing and sound numbers NaN or huge')(
    lambda f: rewrite_values(f, ['QXModelSprite', 'QXModelAnimation', 'QXModelSpriteContainer', 'QXModelSound',
                                 'QXModelAtlas', 'QXModelFont'],
                             number=_cycle(['nan', '1e39', '-1']), point=_cycle(['{nan,nan}', '{1e9,1e9}', '{-5,-5}']),
                             plain=_cycle(['nan', '1e30', '-1', '2147483648'])))


case('int-extremes-world', 'start', 'every world number and depth at the ends of the int range', 'world')(
    lambda f: rewrite_values(f, world_classes(f), number=_cycle(['2147483647', '-2147483648', '4294967295']),
                             plain=_cycle(['2147483647', '-2147483648'])))
case('int-extremes-ui', 'start', 'every UI, screen and resource number at the ends of the int range')(
    lambda f: rewrite_values(f, ui_classes(f) + ['QXModelScreen', 'QXModelSprite', 'QXModelAnimation',
                                                 'QXModelSpriteContainer', 'QXModelSound', 'QXModelFont'],
                             number=_cycle(['2147483647', '-2147483648', '4294967295']),
                             plain=_cycle(['2147483647', '-2147483648'])))


@case('odd-settings-numbers', 'start', 'general settings: screen adjustment, orientation, last id out of range')
def _(f):
    def change(entry):
        entry['screenAdjustment'] = '7'
        entry['orientation'] = 'kNoSuchOrientation'
        entry['lastIdNumber'] = '4294967295'
    f.edit(GS, 'attributes', change)
    rewrite_values(f, [GS], number=_cycle(['nan', '1e39', '-2147483649']))


@case('huge-curves', 'start', 'an animation curve of 100,000 keys and curves of NaN keys', 'world')
def _(f):
    def change(entry):
        for value in entry.values():
            if isinstance(value, dict) and 'animationsY' in value:
                value['animationsY'] = [{'points': ['{%d,%d,%d,%d}' % (i, i, i % 7, i) for i in range(100000)]},
                                        {'points': ['{nan,nan,nan,nan}', '{inf,1,1,1}']}]
    for cls in world_classes(f):
        f.edit(cls, 'attributes', change)


# Huge strings.


@case('huge-strings', 'start', 'label texts and names of a million characters, the others of 4,000', 'menu')
def _(f):
    for cls in ui_classes(f):
        first = [True]

        def change(entry):
            text = HUGE_TEXT if first[0] and cls in ('QXModelObjectLabel', 'QXModelObjectButton') else 'N' * 4000
            first[0] = False
            for key in ('Name', 'Text'):
                if isinstance(entry.get(key), dict):
                    entry[key]['value'] = text
        f.edit(cls, 'attributes', change)


@case('huge-names-world', 'start', 'every world model named with 64,000 characters', 'world')
def _(f):
    def change(entry):
        if isinstance(entry.get('Name'), dict):
            entry['Name']['value'] = 'N' * 64000 + entry['id']
    for cls in world_classes(f):
        f.edit(cls, 'attributes', change)


@case('huge-application-name', 'start', 'an application name of a million characters with slashes')
def _(f):
    def change(entry):
        entry['Application Name'] = {'value': '../' * 1000 + HUGE_TEXT}
    f.edit(GS, 'attributes', change)


@case('huge-screen-keys', 'start', 'every screen and scene key but the loading screen\'s a million characters long',
      'world')
def _(f):
    def change(entry):
        if entry.get('key') != 'QXPScreenStart':
            entry['key'] = HUGE_TEXT + entry['id']
    for cls in ('QXModelScreen', 'QXModelScreenScene'):
        f.edit(cls, 'attributes', change)


@case('huge-lists', 'start', 'a section with 200,000 children that name nothing', 'world')
def _(f):
    first = [True]

    def change(entry):
        if first[0]:
            entry['children'] = entry['children'] + ['%d' % (100000 + i) for i in range(200000)]
            first[0] = False
    f.edit('QXModelLevelSection', 'connections', change)


# Stores that the damaged world meets: checkpoints, characters and scores out of range.


def _store_case(name, what, checkpoint, **more):
    def damage(f):
        entries = {'EW_Version': f.entries(GS)[0].get('_ewVersion', ''), 'QQX_Checkpoints': checkpoint(f)}
        entries.update(more)
        f.store(entries)
    case(name, 'start', what, 'world')(damage)


_store_case('store-far-checkpoint', 'the store\'s checkpoint and camera at 1e30, its level value 3e38',
            lambda f: 'World 1:1e30 1e30 -1e30 1e30 3e38 %s' % _init_section(f),
            QXP_selectedCharacter='2147483647', QXP_Characters_count='1', QXP_Character_0='4294967295:1')
_store_case('store-checkpoint-of-a-sprite', 'the store\'s checkpoint in a "section" that is a sprite',
            lambda f: 'World 1:300 120 100 0 0 %s' % f.ids_of('QXModelSprite')[0],
            QXP_selectedCharacter='-1')
_store_case('store-checkpoint-out-of-range', 'the store\'s checkpoint in sections -5 and 2^31, scores beyond float',
            lambda f: 'World 1:300 120 0 0 0 -5;World 1:300 120 0 0 0 2147483648;:1 1 1 1 1 1',
            QXP_Scores='World 1:3e38 3e38 3e38 3e38 3e38 3e38 2147483647 2147483647 2147483647 0 0 0 0 0 1 0 0 0')


# Missing or broken media.
case('no-images', 'start', 'the sprite images folder missing', 'world')(lambda f: f.remove('data/images'))
case('no-atlas', 'start', 'the atlas image and frame list missing')(lambda f: f.remove('data/atlases/*'))
case('no-atlas-image', 'start', 'the atlas image missing, its frame list kept', 'world')(
    lambda f: f.remove('data/atlases/*.png'))
case('broken-atlas-image', 'start', 'the atlas image cut in half', 'world')(
    lambda f: f.truncate(os.path.relpath(glob.glob(os.path.join(f.data, 'atlases', '*.png'))[0], f.path)))
case('no-fx', 'start', 'the effect textures missing', 'world')(lambda f: f.remove('data/fx'))
case('no-fonts', 'start', 'the fonts folder missing')(lambda f: f.remove('data/fonts'))
case('no-font-image', 'start', 'the font image missing, its description kept')(lambda f: f.remove('data/fonts/*.png'))
case('no-sounds', 'start', 'the sounds folder missing', 'world')(lambda f: f.remove('data/sounds'))


@case('broken-sounds', 'start', 'every sound file empty, cut short or garbage', 'world')
def _(f):
    for i, p in enumerate(sorted(glob.glob(os.path.join(f.data, 'sounds', '*')))):
        with open(p, 'rb') as src:
            data = src.read()
        with open(p, 'wb') as dst:
            dst.write([b'', data[:44], data[:len(data) // 3], b'RIFF\xff\xff\xff\xffWAVEgarbage'][i % 4])


case('no-icon', 'start', '"icon.ico" missing')(lambda f: f.remove('icon.ico'))
case('no-splash', 'start', '"Default.png" missing')(lambda f: f.remove('Default.png'))
case('no-icon-no-splash', 'start', '"icon.ico" and "Default.png" missing', 'world')(
    lambda f: (f.remove('icon.ico'), f.remove('Default.png')))
case('broken-icon-and-splash', 'start', '"icon.ico" garbage and "Default.png" cut in half')(
    lambda f: (f.put('icon.ico', b'\0\0\1\0\xff\xff' + b'\xee' * 64), f.truncate('Default.png')))
case('huge-icon-entries', 'start', '"icon.ico" claiming 65,535 entries of 4 GB each')(
    lambda f: f.put('icon.ico', b'\0\0\1\0\xff\xff' + (b'\0\0\0\0\1\0\x20\0\xff\xff\xff\xff\x16\0\0\0') * 4))


def write_base(demo, dst, base):
    os.makedirs(dst)
    shutil.copytree(os.path.join(demo, 'data'), os.path.join(dst, 'data'))
    for name in ('icon.ico', 'Default.png'):
        shutil.copy(os.path.join(demo, name), dst)
    folder = Folder(dst)
    if base == 'world':
        scene_node = folder.ids_of('QXNodeScene')[0]
        folder.edit('QXNodeUIStart', 'connections', lambda e: e['Load'].__setitem__('connectedModelId', scene_node))
        # Every object and linker of the world in its initial section, so that all are built at
        # once, without the camera having to reach them.
        init = [e['id'] for e in folder.entries('QXModelLevelSection') if e.get('initSection') == '1'][0]
        doc = folder.read('QXModelLevelSection', 'connections')
        children = [c for e in doc['ROOT'] for c in e.get('children', [])]
        linkers = [c for e in doc['ROOT'] for c in e.get('childLinkers', [])]
        for e in doc['ROOT']:
            e['children'], e['childLinkers'] = (children, linkers) if e['id'] == init else ([], [])
        folder.write('QXModelLevelSection', 'connections', doc)
    return folder


def main():
    here = os.path.dirname(os.path.abspath(__file__))
    parser = argparse.ArgumentParser(description=__doc__.split('\n\n')[0])
    parser.add_argument('out')
    parser.add_argument('--demo', default=os.path.normpath(os.path.join(here, '..', '..', '..', 'demo')))
    parser.add_argument('--only', default='', help='comma-separated case names')
    args = parser.parse_args()
    only = set(filter(None, args.only.split(',')))
    if os.path.isdir(args.out):
        shutil.rmtree(args.out)
    os.makedirs(args.out)
    rows = []
    for name, base, expected, what, damage in CASES:
        if only and name not in only:
            continue
        folder = write_base(args.demo, os.path.join(args.out, name), base)
        damage(folder)
        rows.append('\t'.join((name, base, expected, what)))
    with open(os.path.join(args.out, 'cases.tsv'), 'w') as f:
        f.write('\n'.join(rows) + '\n')
    print('%d damaged game folders in %s' % (len(rows), args.out))


if __name__ == '__main__':
    sys.exit(main())
