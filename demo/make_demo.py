#!/usr/bin/env python3
"""Builds the demo game "Sky Hopper" into demo/data (and demo/Default.png, demo/icon.ico).

The game is described below as plain Python: pictures, sounds, assets, screens, the screen-flow
graph, the three level sections of its one world and its bonus stage. Running the script writes
the model files (plist XML, one attributes and one connections file per model class), the atlas,
the bitmap font, the sounds and the effect textures, all generated here. Run it again after
editing the description; the output is deterministic.

    python3 demo/make_demo.py
"""

import math
import os
import plistlib
import shutil
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
from media import Canvas, bitmap_font, ico, rgb_png, wav  # noqa: E402

HERE = os.path.dirname(os.path.abspath(__file__))
DATA = os.path.join(HERE, 'data')

# =============================================================================================
# Model files
# =============================================================================================

MODELS = []          # every model in creation order; ids follow this order
_next_id = [0]


class Model:
    """One entry of an attributes file and of a connections file."""

    def __init__(self, cls, name=None):
        _next_id[0] += 1
        self.id = _next_id[0]
        self.cls = cls
        self.attrs = {}
        self.conn = {}
        if name is not None:
            self.attrs['Name'] = S(name)
        MODELS.append(self)

    def set(self, **values):
        """Attribute values by data key; underscores stand for spaces in the key."""
        for key, value in values.items():
            self.attrs[key.replace('_', ' ')] = value
        return self

    def key(self, key, value):
        self.attrs[key] = value
        return self

    def link(self, key, value):
        self.conn[key] = value
        return self

    def components(self, *models):
        self.conn['components'] = [str(m.id) for m in models]
        return self


# Value dictionaries of the attribute kinds (every scalar is text).
def F(v, var=None, hidden=False):
    d = {'value': '%f' % v}
    if var is not None:
        d['variableValue'] = '%f' % var
    return _vis(d, hidden)


def P(x, y, var=None, x_empty=False, y_empty=False, hidden=False):
    d = {'value': '{%.3f,%.3f}' % (x, y)}
    if var is not None:
        d['variableValue'] = '{%.3f,%.3f}' % var
    if x_empty:
        d['isXEmpty'] = '1'
    if y_empty:
        d['isYEmpty'] = '1'
    return _vis(d, hidden)


def B(v, hidden=False):
    return _vis({'value': '%d' % (1 if v else 0)}, hidden)


def S(text, hidden=False):
    return _vis({'value': text}, hidden)


def E(key, hidden=False):
    return _vis({'selectedStringValue': key}, hidden)


def C(r, g, b, a=255):
    return {'r': '%f' % r, 'g': '%f' % g, 'b': '%f' % b, 'a': '%f' % a}


def K(code):
    return {'value': '%d' % code}


def HIDDEN():
    return {'visible': '0'}


def GRADIENT(*stops):
    return {'gradients': [{'pos': '%f' % p, 'r': '%f' % r, 'g': '%f' % g, 'b': '%f' % b,
                           'a': '%f' % a} for p, (r, g, b, a) in stops]}


def REF(model):
    return {'value': '%d' % model.id}


def LINK(node):
    """Connections dictionary of an input-side action attribute leading to a node's "Load"."""
    return {'connectedModelId': '%d' % node.id, 'attributeName': 'Load', 'isAction': 'true'}


def CURVE(*keys):
    """Per-state curve list for state 0 from (time, value) keys with flat tangents."""
    pts = []
    for t, v in keys:
        pts += ['{%.3f,%.3f}' % (t, v), '{%.3f,%.3f}' % (v, v)]
    return [{'state': '0', 'animation': {'points': pts, 'preset': '4'}}]


_shape_id = [9000]


def SHAPE(points, circle=False, one_way=(0, 0)):
    """A shape attribute's value dictionary; the shape model itself is not registered, so its
    id comes from a range that no registered model uses. A non-zero one-way vector makes the
    shape solid only against objects coming from that side."""
    _shape_id[0] += 1
    return {'id': '%d' % _shape_id[0], 'className': 'QXModelCircle' if circle else 'QXModelPolygon',
            'points': ['{%f,%f}' % p for p in points],
            'oneWayCollisionVector': '{%f,%f}' % one_way,
            'shapeType': '2' if circle else '1'}


def BOX(w, h, one_way=(0, 0)):
    return SHAPE([(-w / 2, -h / 2), (w / 2, -h / 2), (w / 2, h / 2), (-w / 2, h / 2)], one_way=one_way)


def _vis(d, hidden):
    if hidden:
        d['visible'] = '0'
    return d


# =============================================================================================
# Pictures: sprites, containers, the atlas
# =============================================================================================

SPRITES = []         # (model, canvas)
TEXTURE_SPRITES = [] # sprites whose picture is also written to data/images (effect textures)


def sprite(canvas, texture=False):
    m = Model('QXModelSprite')
    m.canvas = canvas
    SPRITES.append(m)
    if texture:
        TEXTURE_SPRITES.append(m)
    return m


def container(name, *canvases, speed=1.0, texture=False):
    sprites = [sprite(c, texture) for c in canvases]
    m = Model('QXModelSpriteContainer', name)
    m.plain = {'duration': '%f' % (len(sprites) / 30.0), 'animationSpeed': '%f' % speed}
    m.link('sprites', [str(s.id) for s in sprites])
    m.first = canvases[0]
    return m


def animation(name, picture, looped=True):
    """A one-frame animation showing a sprite container through an image object."""
    frame = Model('QXModelObjectImage', name + ' Frame')
    frame.set(Stick_To_Edge=B(False))
    frame.plain = {'zDepth': '0'}
    frame.link('Image', REF(picture))
    m = Model('QXModelAnimation', name)
    m.plain = {'duration': '%f' % 1.0, 'animationSpeed': '%f' % 1.0, 'looped': '%d' % looped}
    m.link('children', [str(frame.id)])
    return m


# --- the drawings ---------------------------------------------------------------------------

WHITE, BLACK = (255, 255, 255, 255), (20, 20, 30, 255)


def hero(body, squash=0, eyes='open', tilt=0):
    c = Canvas(40, 40)
    c.ellipse(20, 22 + squash, 17, 16 - squash, body)
    c.ellipse(20, 28 + squash, 10, 6 - squash // 2, (255, 255, 255, 90))
    for ex in (13, 27):
        if eyes == 'dead':
            c.line(ex - 3, 15, ex + 3, 21, 2, BLACK)
            c.line(ex + 3, 15, ex - 3, 21, 2, BLACK)
        else:
            c.circle(ex + tilt, 18 + squash, 4, WHITE)
            c.circle(ex + tilt + 1, 18 + squash, 2, BLACK)
    return c


def spiky(color, angry=True):
    c = Canvas(36, 36)
    c.polygon([(2, 34), (18, 2), (34, 34)], color)
    for ex in (13, 23):
        c.circle(ex, 24, 3, WHITE if angry else (180, 180, 180, 255))
        c.circle(ex, 25, 1.5, BLACK)
    return c


def round_icon(color, glyph, size=56):
    c = Canvas(size, size)
    c.circle(size / 2, size / 2, size / 2 - 1, (30, 30, 50, 200))
    c.circle(size / 2, size / 2, size / 2 - 4, color)
    c.text_centered(glyph, 3, WHITE)
    return c


def button(text, pressed=False):
    c = Canvas(160, 48)
    c.rect(2, 4, 156, 42, (20, 40, 70, 255))
    c.rect(2, 2 if not pressed else 6, 156, 40, (250, 170, 40, 255) if not pressed else (220, 130, 20, 255))
    c.text_centered(text, 3, WHITE, dy=-2 if not pressed else 2)
    return c


def coin(phase):
    c = Canvas(20, 20)
    c.ellipse(10, 10, 9 - phase * 4, 9, (250, 200, 30, 255))
    c.ellipse(10, 10, max(1, 6 - phase * 3), 6, (255, 235, 120, 255))
    return c


def star():
    c = Canvas(24, 24)
    pts = []
    for i in range(10):
        r = 11 if i % 2 == 0 else 5
        a = math.pi / 2 + i * math.pi / 5
        pts.append((12 + r * math.cos(a), 12 - r * math.sin(a)))
    c.polygon(pts, (255, 230, 60, 255))
    return c


def platform(w=128):
    c = Canvas(w, 24)
    c.rect(0, 6, w, 18, (140, 90, 50, 255))
    c.rect(0, 0, w, 8, (80, 190, 70, 255))
    for x in range(6, w, 16):
        c.rect(x, 12, 6, 4, (120, 75, 40, 255))
    return c


def crate():
    c = Canvas(32, 32)
    c.rect(0, 0, 32, 32, (170, 110, 50, 255))
    c.rect(3, 3, 26, 26, (200, 140, 70, 255))
    c.line(4, 4, 27, 27, 3, (150, 95, 40, 255))
    c.line(27, 4, 4, 27, 3, (150, 95, 40, 255))
    return c


def wheel():
    c = Canvas(48, 48)
    c.ring(24, 24, 23, 5, (90, 90, 100, 255))
    for a, b in (((4, 24), (44, 24)), ((24, 4), (24, 44)), ((10, 10), (38, 38)), ((38, 10), (10, 38))):
        c.line(a[0], a[1], b[0], b[1], 3, (120, 120, 130, 255))
    c.circle(24, 24, 5, (60, 60, 70, 255))
    return c


def simple(w, h, draw):
    c = Canvas(w, h)
    draw(c)
    return c


# Flat colours that screenshots of the running game are checked against (demo/README.md).
SKY = (90, 160, 240)
BACKDROPS = {'Menu': (40, 70, 140), 'Heroes': (110, 50, 140), 'Pause': (60, 60, 70),
             'Game Over': (140, 30, 40), 'Hud': (25, 30, 45)}


def sky():
    return Canvas(128, 64, SKY + (255,))


def flat(rgb):
    return Canvas(32, 32, tuple(rgb) + (255,))


def hills():
    c = Canvas(128, 48)
    pts = [(x, 20 + 10 * math.sin(x / 128 * 2 * math.pi)) for x in range(0, 129, 8)] + [(128, 48), (0, 48)]
    c.polygon(pts, (70, 160, 80, 255))
    return c


def title():
    c = Canvas(320, 56)
    c.text_centered('SKY HOPPER', 5, (20, 40, 70, 255), dy=3)
    c.text_centered('SKY HOPPER', 5, (255, 210, 60, 255))
    return c


# =============================================================================================
# The game
# =============================================================================================

# --- general settings (read first, also on its own at start-up) ------------------------------
settings = Model('QXModelGeneralSettings', '')
settings.set(Version_Number=S('1.2'), Application_Name=S('Sky Hopper'),
             Comments=S('Demo game of QXPlayer: hop across the meadow, the bridge and the cave.'),
             Game_Preset=S('Platformer'), Forced_Movement=B(False),
             Move_Speed=P(12, 0), Jump=P(0, 18), Jump_Counter=F(1),
             Gravity=P(0, -40), Platform_Friction=F(10))
# The ten bindings in the Qt::Key numbering, in the order the device bridge compares them.
KEYS = (('Move Up Key', 0x01000013), ('Move Down Key', 0x01000015), ('Move Left Key', 0x01000012),
        ('Move Right Key', 0x01000014), ('Motor CW Key', 88), ('Motor CCW Key', 90),   # X, Z
        ('Rotate Left Key', 44), ('Rotate Right Key', 46),                             # comma, full stop
        ('Shoot Key', 70), ('Jump Key', 32))                                           # F, Space
for key_name, code in KEYS:
    settings.key(key_name, K(code))

# --- sounds ----------------------------------------------------------------------------------
SOUNDS = {}


def sound(name, notes, volume=0.5):
    m = Model('QXModelSound', name)
    m.plain = {'fileFormat': 'wav'}
    SOUNDS[m] = wav(notes, volume=volume)
    return m


snd_jump = sound('Jump', [(440, 0.06, 'square'), (660, 0.08, 'square')], 0.3)
snd_coin = sound('Coin', [(988, 0.05, 'square'), (1319, 0.12, 'square')], 0.3)
snd_hit = sound('Hit', [(0, 0.01, 'sine'), (200, 0.18, 'noise')], 0.4)
snd_click = sound('Click', [(1200, 0.03, 'sine')], 0.4)
snd_powerup = sound('Power Up', [(523, 0.07, 'sine'), (659, 0.07, 'sine'), (784, 0.07, 'sine'),
                                 (1047, 0.14, 'sine')], 0.4)
melody = [(392, .2), (523, .2), (659, .2), (523, .2), (440, .2), (587, .2), (698, .2), (587, .2)]
snd_music = sound('Meadow Theme', [(f, d, 'sine') for f, d in melody] * 2, 0.25)

# --- font ------------------------------------------------------------------------------------
font = Model('QXModelFont', 'Pixel Font')
font.set(Font_name=S('Pixel 5x7'), Font_size=F(14), Padding=F(2), Main_Color=C(255, 255, 255),
         Draw_Gradient=B(False), Draw_Shadow=B(True))

# --- pictures --------------------------------------------------------------------------------
pic_hero_idle = container('Hopper Idle', hero((90, 200, 90, 255)), hero((90, 200, 90, 255), squash=2),
                          speed=0.25)
pic_hero_jump = container('Hopper Jump', hero((90, 200, 90, 255), squash=-3))
pic_hero_move = container('Hopper Move', hero((90, 200, 90, 255), tilt=2), hero((90, 200, 90, 255), 1, tilt=2))
pic_hero_dead = container('Hopper Defeated', hero((140, 150, 140, 255), eyes='dead'))
pic_hero_shoot = container('Hopper Shoot', hero((120, 220, 110, 255), squash=1))
pic_hero_hurt = container('Hopper Hurt', hero((230, 90, 90, 255)))
pic_bullet = container('Seed', simple(12, 12, lambda c: c.circle(6, 6, 5, (255, 240, 120, 255))))
pic_rocket = container('Rocket Idle', hero((240, 120, 60, 255)))
pic_rocket_jump = container('Rocket Jump', hero((240, 120, 60, 255), squash=-3))
pic_locked = container('Locked Hero', hero((60, 60, 70, 255), eyes='dead'))
pic_selected = container('Selected Ring', simple(48, 48, lambda c: c.ring(24, 24, 23, 3, (255, 220, 60, 255))))
pic_spiky = container('Spiky Idle', spiky((150, 70, 200, 255)), spiky((170, 80, 220, 255)), speed=0.5)
pic_spiky_dead = container('Spiky Defeated', spiky((110, 100, 120, 255), angry=False))
pic_fireball = container('Fire Ball', simple(16, 16, lambda c: (c.circle(8, 8, 7, (255, 120, 30, 255)),
                                                              c.circle(8, 8, 4, (255, 220, 80, 255)))))
pic_platform = container('Grass Platform', platform())
pic_lift = container('Lift', platform(96))
pic_crate = container('Crate', crate())
pic_wheel = container('Wheel', wheel())
pic_bush = container('Bush', simple(48, 32, lambda c: (c.ellipse(16, 20, 14, 11, (40, 130, 60, 255)),
                                                      c.ellipse(32, 18, 15, 13, (50, 150, 70, 255)))))
pic_windmill = container('Windmill', simple(48, 48, lambda c: [c.line(24, 24, 24 + dx, 24 + dy, 6, WHITE)
                                                             for dx, dy in ((0, -22), (22, 0), (0, 22), (-22, 0))]))
pic_spring = container('Spring Pad', simple(40, 20, lambda c: (c.rect(0, 14, 40, 6, (90, 90, 100, 255)),
                                                              c.rect(4, 2, 32, 6, (230, 60, 60, 255)),
                                                              c.line(10, 8, 30, 14, 2, (200, 200, 200, 255)))))
pic_coin = container('Coin Spin', coin(0), coin(1), coin(2), coin(1), speed=0.5)
pic_star = container('Star', star())
pic_checkpoint = container('Checkpoint', simple(24, 40, lambda c: (c.rect(2, 0, 3, 40, (90, 70, 50, 255)),
                                                                  c.polygon([(5, 2), (22, 9), (5, 16)], (230, 50, 50, 255)))))
pic_feather = container('Feather', simple(20, 28, lambda c: (c.ellipse(10, 12, 7, 12, (200, 230, 255, 255)),
                                                            c.line(10, 4, 10, 27, 1, (120, 140, 170, 255)))))
pic_sparkle = container('Sparkle', simple(24, 24, lambda c: (c.line(12, 1, 12, 23, 2, WHITE), c.line(1, 12, 23, 12, 2, WHITE))))
pic_sky = container('Sky', sky())
pic_hills = container('Hills', hills())
pic_title = container('Title', title())
pic_particle = container('Particle', simple(8, 8, lambda c: c.circle(4, 4, 4, WHITE)), texture=True)
pic_trail = container('Wind Streak', simple(8, 32, lambda c: c.vgradient((255, 255, 255, 0), (255, 255, 255, 255))),
                      texture=True)
pic_flag = container('Goal Cloth', simple(32, 16, lambda c: [c.rect(x, y, 8, 8, WHITE if (x + y) // 8 % 2 else BLACK)
                                                            for x in range(0, 32, 8) for y in (0, 8)]), texture=True)
pic_app_icon = container('App Icon', hero((90, 200, 90, 255)))
pic_lock = container('Padlock', simple(32, 32, lambda c: (c.ring(16, 12, 9, 3, (200, 200, 210, 255)),
                                                         c.rect(6, 13, 20, 17, (230, 180, 40, 255)))))
pic_ground = container('Meadow Ground', platform(256))
pic_cloud = container('Cloud Platform', simple(96, 20, lambda c: (c.ellipse(48, 10, 47, 9, (245, 250, 255, 255)),
                                                                 c.ellipse(30, 8, 18, 7, WHITE))))
pic_guard = container('Guard Idle', spiky((200, 60, 60, 255)))
PICKUPS = {k: container('Pickup ' + k, round_icon(col, g, size=28)) for k, col, g in
           (('Magnet', (200, 40, 40, 255), 'M'), ('Dash', (40, 160, 220, 255), 'D'),
            ('Bomb', (40, 40, 40, 255), 'X'), ('Skip', (60, 180, 60, 255), 'S'),
            ('Rewind', (230, 140, 30, 255), 'R'))}
pic_backdrop = {k: container('Backdrop ' + k, flat(rgb)) for k, rgb in BACKDROPS.items()}
BUTTONS = {}
for label in ('PLAY', 'HEROES', 'BONUS', 'RESUME', 'RESTART', 'MENU', 'AGAIN', 'BACK', 'MORE', 'LIKE',
              'BUY 3', 'UNLOCK', 'EXIT'):
    BUTTONS[label] = (container('Button ' + label, button(label)),
                      container('Button ' + label + ' Pressed', button(label, True)))
pic_locked_bonus = container('Button BONUS Locked', button('LOCKED'))
ICONS = {k: container('Icon ' + k, round_icon(col, g)) for k, col, g in
         (('Pause', (80, 120, 200, 255), 'II'), ('Sound On', (80, 180, 90, 255), 'ON'),
          ('Sound Off', (180, 80, 80, 255), 'OFF'), ('Jump', (240, 150, 40, 255), 'J'),
          ('Boost', (200, 80, 200, 255), 'B'), ('Boost On', (250, 120, 250, 255), 'B'),
          ('Star', (230, 190, 40, 255), '*'))}

atlas = Model('QXModelAtlas', 'Main Atlas')
ATLAS_W, ATLAS_H = 1024, 512
atlas.set(width=F(ATLAS_W), height=F(ATLAS_H), padding=F(2))

# --- animations ------------------------------------------------------------------------------
anim = {}
for key, pic, looped in (('hero idle', pic_hero_idle, True), ('hero shoot', pic_hero_shoot, True),
                         ('hero bullet', pic_bullet, True), ('hero jump', pic_hero_jump, False),
                         ('hero move', pic_hero_move, True), ('hero dead', pic_hero_dead, False),
                         ('hero hurt', pic_hero_hurt, False), ('hero icon', pic_hero_idle, True),
                         ('hero icon locked', pic_locked, True), ('hero icon selected', pic_selected, True),
                         ('rocket idle', pic_rocket, True), ('rocket jump', pic_rocket_jump, False),
                         ('rocket icon', pic_rocket, True), ('rocket icon locked', pic_locked, True),
                         ('rocket icon selected', pic_selected, True),
                         ('spiky idle', pic_spiky, True), ('spiky dead', pic_spiky_dead, False),
                         ('fireball', pic_fireball, True), ('platform', pic_platform, True),
                         ('lift', pic_lift, True), ('crate', pic_crate, True), ('wheel', pic_wheel, True),
                         ('bush', pic_bush, True), ('windmill', pic_windmill, True),
                         ('spring', pic_spring, True), ('coin', pic_coin, True), ('coin pop', pic_sparkle, False),
                         ('star', pic_star, True), ('star aura', pic_selected, True),
                         ('checkpoint', pic_checkpoint, True), ('feather', pic_feather, True),
                         ('unlock button', BUTTONS['UNLOCK'][0], True), ('unlock hint', pic_lock, True),
                         ('ground', pic_ground, True), ('cloud', pic_cloud, True), ('guard', pic_guard, True)) + \
        tuple(('pickup ' + k.lower(), pic, True) for k, pic in PICKUPS.items()):
    anim[key] = animation(key.title(), pic, looped)

# --- components and assets -------------------------------------------------------------------
# Hopper walks upright and does not bounce on landing, so that holding a move key keeps it on
# the ground (the first section's scripted run depends on it).
hero_settings = Model('QXModelComponentCharacterGameplaySettings', 'Hopper Tuning').set(
    Max_Speed=P(24, 0), Bounce_Force=P(0, 0), Jump_Force=P(0, 18), Jump_Counter=F(2),
    Left_Lean_Force=F(4), Right_Lean_Force=F(4), Air_Drag=P(1, 1), Forced_Movement=B(False),
    Fixed_Rotation=B(True), Image_Direction=B(True))
hero_icon = Model('QXModelComponentCharacterIcon', 'Hopper Icons').link(
    'Regular Icon', REF(anim['hero icon'])).link('Locked Icon', REF(anim['hero icon locked'])).link(
    'Selected Icon', REF(anim['hero icon selected']))
hero_health = Model('QXModelComponentHealth', 'Hopper Health').set(Death_Delay=F(0.5), Lives=F(3)).link(
    'Taking Damage Anim.', REF(anim['hero hurt'])).link('Taking Damage Sound', REF(snd_hit))
hero_damage = Model('QXModelComponentDamage', 'Seed Damage').set(Damage=F(1), Damage_delay=F(0.2))
hero_jump = Model('QXModelComponentIsoJump', 'Double Jump').set(
    Jump_Velocity=P(0, 45), Jump_Count=F(2), Event=E('kButton-Jump Button-0'),
    Syncronize_Animation=B(True)).key('Collision Shape', BOX(30, 34)).link(
    'Animation', REF(anim['hero jump'])).link('Jump Sound', REF(snd_jump)).link('Double Jump Sound', REF(snd_jump))
hero_slide = Model('QXModelComponentSlide', 'Duck Slide').set(Event=E('kEventButton')).key(
    'Collision Shape', BOX(36, 18)).link('Animation', REF(anim['hero move'])).link('Slide Sound', REF(snd_click))

hero_boost = Model('QXModelComponentMove', 'Boost').set(
    Linear_Velocity=P(40, 0, y_empty=True), Angular_Velocity={'isEmpty': '1'}, Mathematical_Operation=E('kReplace'),
    Event=E('kSwitch-Boost Switch-1'), Forced_Switch_Button=B(True)).link('Sound', REF(snd_powerup))
hero_asset = Model('QXModelAssetCharacter', 'Hopper').set(
    Cast_Shadow=B(True), Auto_Tilt=B(True), Game_Over_Delay=F(1.5), Camera_Shake=F(4), Camera_Flash=F(0.3),
    Fall_Attribute=F(-200), Purchase_Method=E('kFree')).key('Collision Shape', BOX(32, 34))
for key, a in (('Default Animation', 'hero idle'), ('Shooting Animation', 'hero shoot'),
               ('Bullet Animation', 'hero bullet'), ('Jump Animation', 'hero jump'),
               ('Move Animation', 'hero move'), ('Defeated Animation', 'hero dead')):
    hero_asset.link(key, REF(anim[a]))
hero_asset.link('Jump Sound', REF(snd_jump)).link('Shoot Sound', REF(snd_click)).link(
    'Defeated Sound', REF(snd_hit)).link('Ground Collision', REF(snd_click))
hero_asset.components(hero_settings, hero_icon, hero_health, hero_damage, hero_jump, hero_slide, hero_boost)

ROCKET_PRICE = 20                       # coins; the first section's path pays 30
rocket_settings = Model('QXModelComponentCharacterGameplaySettings', 'Rocket Tuning').set(
    Max_Speed=P(34, 0), Jump_Force=P(0, 22), Jump_Counter=F(1), Forced_Movement=B(False))
rocket_icon = Model('QXModelComponentCharacterIcon', 'Rocket Icons').link(
    'Regular Icon', REF(anim['rocket icon'])).link('Locked Icon', REF(anim['rocket icon locked'])).link(
    'Selected Icon', REF(anim['rocket icon selected']))
rocket_health = Model('QXModelComponentHealth', 'Rocket Health').set(Lives=F(2))
rocket_jump = Model('QXModelComponentIsoJump', 'Swipe Jump').set(
    Jump_Velocity=P(0, 55), Jump_Duration=F(0.6), Event=E('kSwipe-Swipe Area-2'), Activate_On_Release=B(True))
rocket_jump.link('Animation', REF(anim['rocket jump'])).link('Ground', REF(anim['rocket idle'])).link(
    'Jump Sound', REF(snd_jump))
rocket_asset = Model('QXModelAssetCharacter', 'Rocket').set(
    Game_Over_Delay=F(1), Purchase_Method=E('kInGameCurrency'), Price=F(ROCKET_PRICE)).key(
    'Collision Shape', BOX(32, 34))
rocket_asset.link('Default Animation', REF(anim['rocket idle'])).link('Jump Animation', REF(anim['rocket jump']))
rocket_asset.link('Jump Sound', REF(snd_jump)).components(rocket_settings, rocket_icon, rocket_health, rocket_jump)


def obstacle(name, idle, shape, dead=None, sounds=(), comps=()):
    m = Model('QXModelAssetObstacle', name).key('Collision Shape', shape).link('Idle Animation', REF(anim[idle]))
    if dead:
        m.link('Defeated Animation', REF(anim[dead]))
    for key, snd in sounds:
        m.link(key, REF(snd))
    if comps:
        m.components(*comps)
    return m


spiky_damage = Model('QXModelComponentDamage', 'Spiky Bite').set(Damage=F(1), Damage_delay=F(1))
obs_platform = obstacle('Grass Platform', 'platform', BOX(128, 22))
obs_lift = obstacle('Lift', 'lift', BOX(96, 22))
obs_crate = obstacle('Crate', 'crate', BOX(32, 32), sounds=(('Death Sound', snd_hit),))
obs_wheel = obstacle('Wheel', 'wheel', SHAPE([(0, 0), (23, 0)], circle=True))
obs_bush = obstacle('Bush', 'bush', BOX(44, 28))
obs_windmill = obstacle('Windmill', 'windmill', BOX(44, 44))
obs_spring = obstacle('Spring Pad', 'spring', BOX(40, 16))
obs_spiky = obstacle('Spiky', 'spiky idle', SHAPE([(-16, -16), (16, -16), (0, 16)]), dead='spiky dead',
                     sounds=(('Idle Sound', snd_hit), ('Death Sound', snd_hit), ('WakeUp Sound', snd_click)),
                     comps=(spiky_damage,))
obs_fireball = obstacle('Fire Ball', 'fireball', SHAPE([(0, 0), (7, 0)], circle=True), sounds=(('Death Sound', snd_hit),))
obs_ground = obstacle('Meadow Ground', 'ground', BOX(256, 22))
obs_cloud = obstacle('Cloud Platform', 'cloud', BOX(96, 16, one_way=(0, 1)))   # solid from above only
guard_damage = Model('QXModelComponentDamage', 'Guard Bite').set(Damage=F(5))
obs_guard = obstacle('Guard', 'guard', SHAPE([(-16, -16), (16, -16), (0, 16)]), sounds=(('Death Sound', snd_hit),),
                     comps=(guard_damage,))


def powerup(name, kind, idle, shape=None, **values):
    m = Model('QXModelAssetPowerup', name).set(Powerup_Type=E(kind), **values)
    m.key('Collision Shape', shape or BOX(20, 20))
    m.link('Idle Animation', REF(anim[idle]))
    return m


pw_coin = powerup('Coin', 'kPowerupCoin', 'coin', Reward_Coins=F(10), Reward_Points=F(5), Duration=F(0.3))
pw_coin.link('Start Animation', REF(anim['coin pop'])).link('Start Sound', REF(snd_coin))
pw_star = powerup('Star', 'kPowerupInvincibility', 'star', Duration=F(6), Reward_Points=F(50),
                  Animation_Placement=E('kPowerupCharacterConstraint'), Animation_Behaviour=E('kOverlayBehaviour'),
                  Camera_Flash=F(0.2))
pw_star.key('Appearance Chan\u0441e', F(60))   # the key holds a Cyrillic es
pw_star.link('Start Animation', REF(anim['star aura'])).link('Start Sound', REF(snd_powerup)).link(
    'End Sound', REF(snd_click))
pw_checkpoint = powerup('Checkpoint', 'kPowerupCheckpoint', 'checkpoint', BOX(24, 40),   # the flag's size
                        Show_coin_reward=B(False), Show_points_reward=B(False))
pw_feather = powerup('Feather', 'kPowerupGameplay', 'feather', Duration=F(5), Show_points_reward=B(False),
                     Camera_Shake=F(1))
for key, value in (('Max Speed', P(81, 0)), ('Gravity', P(0, -15)), ('Jump Force', P(0, 60)),
                   ('Jump Counter', F(3)), ('Time Warp', F(50)), ('Velocity Drag', F(1)),
                   ('Rotation Drag', F(100)), ('Bounce Force', P(0, 100)), ('Score Multiplier', F(2)),
                   ('Air Drag', P(20, 0)), ('Platform Friction', F(40)), ('Game Speed Min', F(75)),
                   ('Game Speed Max', F(250))):
    pw_feather.key(key, value)
pw_feather.link('Idle Sound', REF(snd_powerup)).link('Start Sound', REF(snd_powerup))
# The other effect kinds, one powerup each, placed away from the first section's path.
pw_magnet = powerup('Magnet', 'kPowerupMagnet', 'pickup magnet', Duration=F(8))
pw_dash = powerup('Dash', 'kPowerupStrike', 'pickup dash', Duration=F(2), Camera_Shake=F(0.5))
pw_bomb = powerup('Bomb', 'kPowerupKillAllEnemies', 'pickup bomb', Duration=F(0.5), Camera_Flash=F(0.4),
                  Reward_Points=F(20))
pw_skip = powerup('Skip Ahead', 'kPowerupNextCheckpoint', 'pickup skip', Duration=F(0.5))
pw_rewind = powerup('Rewind', 'kPowerupRestartCheckpoint', 'pickup rewind', Duration=F(0.5))
for pw in (pw_magnet, pw_dash, pw_bomb, pw_skip, pw_rewind):
    pw.link('Start Sound', REF(snd_powerup))

# --- placed objects --------------------------------------------------------------------------


def place(cls, name, x, y, z=0, asset=None, **values):
    m = Model(cls, name).set(Position=P(x, y), **values)
    m.plain = {'zDepth': '%d' % z}
    if asset is not None:
        m.link('Asset', REF(asset))
    return m


def unit(name, asset, x, y, kind='kPlatformObjectType', z=1, comps=(), **values):
    presets = {  # what selecting the object type in the editor selects (stored as written)
        'kPlatformObjectType': ('kCharacterCollision', 'kDestroyNo', 'kMovementLinear'),
        'kPhysicsObjectType': ('kCharacterCollision', 'kDestroyNo', 'kMovementPhysics'),
        'kEnemyObjectType': ('kCharacterCollision', 'kDestroyCollision', 'kMovementLinear'),
        'kBulletObjectType': ('kNoCollision', 'kDestroyCollision', 'kMovementLinear'),
        'kDecorationObjectType': ('kNoCollision', 'kDestroyNo', 'kMovementLinear'),
        'kWheelObjectType': ('kCharacterCollision', 'kDestroyNo', 'kMovementPhysics')}
    coll, destroy, move = presets[kind]
    values.setdefault('Collision_Type', E(coll))
    values.setdefault('Destroy_Type', E(destroy))
    values.setdefault('Movement_Type', E(move))
    m = place('QXModelObjectAssetUnit', name, x, y, z, asset, Object_Type=E(kind), **values)
    if comps:
        m.components(*comps)
    return m


def coin_at(x, y):
    m = place('QXModelObjectAssetPowerup', 'Coin', x, y, 2, pw_coin)
    m.attrs['Position']['animationsY'] = CURVE((0, 0), (0.5, 6), (1, 0))
    return m


def section(name, scene, start, width, children, linkers=(), init=False):
    m = Model('QXModelLevelSection', name).set(Start_Distance=F(start), End_Distance=F(start + width),
                                               Width=F(width), Play_Cooldown=F(0))
    m.plain = {'muted': '0', 'solo': '0', 'initSection': '%d' % init, 'parentScreenId': '%d' % scene.id}
    m.link('children', [str(c.id) for c in children]).link('childLinkers', [str(l.id) for l in linkers])
    return m


world = Model('QXModelScreenScene', 'Meadow World')
# The camera follows Hopper past every edge of the object frame: with the game speed at 0 a
# blocking right edge (state 1) would hold Hopper inside the first screen, short of the guard.
world.plain = {'key': 'World 1', 'openFrames': '20', 'idleFrames': '40', 'closeFrames': '15',
               'objectFrameEdgeState_0': '0', 'objectFrameEdgeState_1': '0', 'objectFrameEdgeState_2': '0',
               'objectFrameEdgeState_3': '0', 'objectFrameRect': '{{0.2500,0.2000},{0.3000,0.5000}}'}
world.set(Gravity=P(0, -40), Time_Warp=F(1), Friction=F(20), Bounce=F(0), Camera_Smooth=F(0.15))

# Meadow: the start, laid out for the end-to-end test (demo/README.md). Flat ground from x 0 to
# 768 with its top at GROUND_TOP; holding the move-right key walks Hopper from its start through
# three coins and the checkpoint into the guard, which defeats it; every restart puts it back at
# the checkpoint, in front of the guard again. Nothing on that path moves, bobs or appears by
# chance, so the run does not depend on frame timing.
GROUND_TOP = 100
HOPPER_Y = GROUND_TOP + 17 + 3          # half its 34-pixel box, dropped from 3 pixels
PATH_Y = GROUND_TOP + 17                # the centre of Hopper's box while it walks
PATH_COINS = (300, 360, 420)
CHECKPOINT_X, GUARD_X = 520, 640
hopper = place('QXModelObjectAssetCharacter', 'Hopper Start', 160, HOPPER_Y, 10, hero_asset)
start_marker = place('QXModelObject', 'Start Marker', 100, 100, 0, Hidden=B(True))
m_ground = unit('Meadow Ground', obs_ground, 384, GROUND_TOP - 11, Scale=P(3, 1))
m_ledge = unit('Ledge', obs_platform, 660, 260)
m_bushes = [unit('Bush %d' % i, obs_bush, x, GROUND_TOP + 14, 'kDecorationObjectType', z=0)
            for i, x in enumerate((60, 220), 1)]
m_group = place('QXModelObjectGroup', 'Bushes', 0, 0, 0, Auto_Depth_Sorting=B(True), Sort_Direction=E('gAxisY'),
                Sort_Order=E('gSortDesc'))
m_group.link('objects', [str(b.id) for b in m_bushes])
m_trail = place('QXModelObjectAssetTrail', 'Wind Trail', 520, 400, 0, Start_Width=F(10), End_Width=F(2),
                Length=F(240), Wave_Height=F(12)).link('Texture', REF(pic_trail))
m_coins = [place('QXModelObjectAssetPowerup', 'Coin', x, PATH_Y, 2, pw_coin) for x in PATH_COINS]
m_coins.append(coin_at(660, 300))       # above the ledge, out of the path
m_checkpoint = place('QXModelObjectAssetPowerup', 'Meadow Checkpoint', CHECKPOINT_X, GROUND_TOP + 20, 2,
                     pw_checkpoint)
m_guard = unit('Guard', obs_guard, GUARD_X, GROUND_TOP + 16, 'kEnemyObjectType', Linear_Velocity=P(0, 0))
meadow_objects = [hopper, start_marker, m_ground, m_ledge] + m_bushes + [m_group, m_trail] + m_coins + [
    m_checkpoint, m_guard]

# Bridge: a wheel on an axle, a lift on a path, a gate, a booster, an enemy, a checkpoint, a crate,
# a one-way cloud with a bomb above it, a magnet beside the coins.
b_platforms = [unit('Bridge %d' % i, obs_platform, x, y) for i, (x, y) in enumerate(((100, 160), (900, 160)), 1)]
b_motor = Model('QXModelComponentMotor', 'Wheel Motor').set(Angular_Velocity=F(2, var=0.5), Event=E('kEventButton'),
                                                           Linear_Multiplier=P(1, 1), Angular_Multiplier=F(1.5))
b_wheel = unit('Wheel', obs_wheel, 360, 140, 'kWheelObjectType', comps=(b_motor,))
b_axle_base = unit('Axle Base', obs_platform, 360, 90)
b_axle = Model('QXModelLinker', 'Axle').set(Speed=F(2), Torque=F(500), Button_Activated=B(True))
b_axle.link('objectA', '%d' % b_axle_base.id).link('objectB', '%d' % b_wheel.id)
b_lift = unit('Lift', obs_lift, 560, 160, Linear_Velocity=P(0, 0))
b_path = place('QXModelObjectAssetPath', 'Lift Path', 560, 160, 0, Speed=F(40), Play_Mode=E('kPlayModePingPong'),
               Affected_Asset=E('kAssets'), Image_Direction=B(False))
b_path.key('Asset', E(str(obs_lift.id)))
b_path.points = [(0, 0), (0, 120), (180, 120)]
b_gate = place('QXModelObjectAssetGatekeeper', 'Gate', 760, 200, 1, Passed_Amount=F(3))
b_boost = place('QXModelObjectAssetLogic', 'Booster', 200, 190, 0)
b_boost.key('Linear Velocity Modifier', P(18, 0, y_empty=True))
b_boost.key('Affected asset', E('None')).key('Affect operation', E('kAdd'))
b_wake = Model('QXModelComponentWakeup', 'Spiky Wakes').set(Wake_Up=E('kTimeBasedWakeup'), Wakeup_Distance=F(400),
                                                           Sleep=E('kDistanceBasedSleep'), Sleep_Distance=F(900))
b_spiky = unit('Spiky', obs_spiky, 940, 200, 'kEnemyObjectType', comps=(b_wake,),
               Linear_Velocity=P(-3, 0, var=(1, 0)))
b_checkpoint = place('QXModelObjectAssetPowerup', 'Checkpoint', 960, 210, 2, pw_checkpoint)
b_feather = place('QXModelObjectAssetPowerup', 'Feather', 640, 330, 2, pw_feather)
b_coins = [coin_at(x, 300) for x in (300, 340, 380)]
b_crate = unit('Crate', obs_crate, 120, 190, 'kPhysicsObjectType')
b_cloud = unit('Cloud', obs_cloud, 460, 260)
b_bomb = place('QXModelObjectAssetPowerup', 'Bomb', 460, 292, 2, pw_bomb)
b_magnet = place('QXModelObjectAssetPowerup', 'Magnet', 250, 300, 2, pw_magnet)
bridge_objects = b_platforms + [b_crate, b_wheel, b_axle_base, b_lift, b_path, b_gate, b_boost, b_spiky,
                                b_checkpoint, b_feather, b_cloud, b_bomb, b_magnet] + b_coins

# Portal cave: two portals, a pond mirror, a lantern, sparkles, a fire-ball cannon, a spring,
# a windmill, a star, a dash, the two checkpoint jumps (kept up high, off the walking line) and the goal.
c_platforms = [unit('Cave %d' % i, obs_platform, x, y) for i, (x, y) in
               enumerate(((120, 140), (520, 140), (980, 160)), 1)]
c_portal_in = place('QXModelObjectAssetTeleport', 'Portal In', 240, 200, 3, Group_ID=F(1), Single_Use=B(False),
                    Delete_Input_Object=B(False))
c_portal_out = place('QXModelObjectAssetTeleport', 'Portal Out', 880, 240, 3, Group_ID=F(1), Exit_Only=B(True),
                     Search_Radius=F(800))
c_mirror = place('QXModelObjectAssetMirror', 'Pond', 520, 100, 0, Color=C(150, 200, 255, 180))
c_light = place('QXModelObjectAssetLight', 'Lantern', 700, 320, 4, Radius=F(140), Color=C(255, 220, 150, 255),
                Cast_Shadow=B(True))
emitters = []
for name, color, rate in (('Sparkle Gold', (1, 0.85, 0.3, 1), 30), ('Sparkle Blue', (0.4, 0.7, 1, 1), 20)):
    e = Model('QXModelObjectAssetParticlesEmitter', name).set(
        Position=P(0, 0, var=(20, 10)), Total_Particles=F(60), Emission_Rate=F(rate), Blend_Additive=B(True),
        Start_Size=F(12, var=4), End_Size=F(2), Gravity=P(0, -10), Speed=F(40, var=15), Angle=F(90, var=40),
        Life=F(1.5, var=0.5), Position_Type=E('kCCPositionTypeFree'))
    e.key('Color', GRADIENT((0, color), (1, (color[0], color[1], color[2], 0))))
    e.key('Color Variation', GRADIENT((0, (0.1, 0.1, 0.1, 0)), (1, (0, 0, 0, 0))))
    e.plain = {'zDepth': '0'}
    e.link('Texture', REF(pic_particle))
    emitters.append(e)
c_particles = place('QXModelObjectAssetParticles', 'Sparkles', 880, 260, 5)
c_particles.link('Emitters', {'emitters': [str(e.id) for e in emitters]})
c_spawner = Model('QXModelComponentSpawner', 'Cannon Rate').set(Spawn_Rate=F(2.5, var=0.5),
                                                               Spawn_Action=E('kPermanentSpawning'))
c_fireball = unit('Fire Ball', obs_fireball, 1100, 220, 'kBulletObjectType', comps=(c_spawner,),
                  Linear_Velocity=P(-20, 0), Angular_Velocity=F(0))
c_move = Model('QXModelComponentMove', 'Spring Launch').set(
    Linear_Velocity=P(0, 40, x_empty=True), Mathematical_Operation=E('kAdd'), Event=E('kEventCollision'),
    Affected_asset=E('-1'), Timeout=F(0.5))
c_move.key('Collision Shape', BOX(40, 10)).link('Animation', REF(anim['spring'])).link('Sound', REF(snd_jump))
c_spring = unit('Spring', obs_spring, 400, 160, comps=(c_move,))
c_rotmap = Model('QXModelComponentRotationMapper', 'Windmill Spin').link('Animation', REF(anim['windmill']))
c_windmill = unit('Windmill', obs_windmill, 760, 300, 'kDecorationObjectType', z=0, comps=(c_rotmap,),
                  Angular_Velocity=F(1))
c_star = place('QXModelObjectAssetPowerup', 'Star', 600, 260, 2, pw_star)
c_crate_again = place('QXModelObjectInstance', 'Crate Again', 540, 190, 1)
c_crate_again.link('reference', '%d' % b_crate.id)
c_flag = place('QXModelObjectAssetFlag', 'Goal Flag', 1040, 260, 2, Start_Width=F(40), End_Width=F(30), Length=F(80),
               Wave_Height=F(10), Wave_Length=F(60)).link('Texture', REF(pic_flag))
c_goal = place('QXModelObjectAssetScreenJump', 'Goal', 1060, 220, 0, Pause_Current_World=B(True))
end_marker = Model('QXModelObjectAsset', 'End Marker').set(Position=P(1100, 100), Hidden=B(True))
end_marker.plain = {'zDepth': '0'}
c_dash = place('QXModelObjectAssetPowerup', 'Dash', 700, 200, 2, pw_dash)
c_rewind = place('QXModelObjectAssetPowerup', 'Rewind', 120, 330, 2, pw_rewind)
c_skip = place('QXModelObjectAssetPowerup', 'Skip Ahead', 980, 330, 2, pw_skip)
cave_objects = c_platforms + [c_portal_in, c_portal_out, c_mirror, c_light, c_particles, c_fireball, c_spring,
                              c_windmill, c_star, c_crate_again, c_flag, c_goal, end_marker, c_dash, c_rewind,
                              c_skip]

sec_meadow = section('Meadow', world, 0, 900, meadow_objects, init=True)
sec_bridge = section('Bridge', world, 900, 1100, bridge_objects, linkers=(b_axle,))
sec_cave = section('Portal Cave', world, 2000, 1200, cave_objects)

w_force = Model('QXModelComponentForcedMovement', 'Scrolling').set(Froce_Min=F(0), Force_Max=F(0), Force_Increase=F(0))
w_delete = Model('QXModelComponentDeletionThreshold', 'Cleanup').set(Back_Deletion_Threshold=F(600),
                                                                   Sides_Deletion_Threshold=F(700))
bg_sky = place('QXModelObjectBackground', 'Sky', 568, 320, -20, Speed=F(0.1), Scale=P(9, 10)).link('Image', REF(pic_sky))
bg_hills = place('QXModelObjectBackground', 'Hills', 568, 120, -10, Speed=F(0.4), Scale=P(2, 2),
                 Tiling_Offset=F(0)).link('Image', REF(pic_hills))
world.components(w_force, w_delete).link('children', [str(bg_sky.id), str(bg_hills.id)])

# --- UI screens ------------------------------------------------------------------------------


def screen(name, key, children, music=None, **plain):
    m = Model('QXModelScreen', name)
    m.plain = dict({'key': key, 'openFrames': '10', 'idleFrames': '40', 'closeFrames': '10'}, **plain)
    m.link('children', [str(c.id) for c in children])
    if music:
        m.link('Music', REF(music))
    return m


def ui(cls, name, x, y, z=1, image=None, pressed=None, click=snd_click, **values):
    m = place(cls, name, x, y, z, **values)
    if image is not None:
        m.link('Image' if cls != 'QXModelObjectButtonSoundControl' else 'Sound is ON', REF(image))
    if pressed is not None:
        m.link('Image Selected' if cls != 'QXModelObjectButtonSoundControl' else 'Sound is OFF', REF(pressed))
    if click is not None and 'Button' in cls:
        m.link('Click Sound', REF(click))
    return m


def nav(name, label, x, y, action='kNoAction', cls='QXModelObjectButton', **values):
    normal, pressed = BUTTONS[label]
    if action is not None:
        values['Action'] = E(action)
    return ui(cls, name, x, y, image=normal, pressed=pressed, **values)


def label(name, x, y, action='kCustomVector', text='', **values):
    m = place('QXModelObjectLabel', name, x, y, 5, Action=E(action), Text=S(text), Font=E(str(font.id)), **values)
    if action == 'kCustomVector' and text:
        m.plain['calculatedSize'] = '{%.3f,%.3f}' % (len(text) * 12 - 2, 14)
    return m


DESIGN_W, DESIGN_H = 1136, 640
# Where each screen's flat backdrop lies, in design pixels (centre x, centre y, width, height).
BACKDROP_RECTS = {'Menu': (568, 320, DESIGN_W, DESIGN_H), 'Heroes': (568, 320, DESIGN_W, DESIGN_H),
                  'Game Over': (568, 320, DESIGN_W, DESIGN_H), 'Pause': (568, 330, 640, 400),
                  'Hud': (568, 610, DESIGN_W, 60)}


def backdrop(key):
    """A flat-coloured image under everything else of a screen (z depth 0)."""
    x, y, w, h = BACKDROP_RECTS[key]
    pic = pic_backdrop[key]
    return ui('QXModelObjectImage', 'Backdrop ' + key, x, y, 0, image=pic, Stick_To_Edge=B(False),
              Scale=P(w / pic.first.w, h / pic.first.h))


# Loading screen (shown over Default.png while the data loads).
ld_bar = place('QXModelObjectLoadingBar', 'Loading Bar', 568, 80, 2, Scale=P(3, 0.5))
ld_label = label('Loading Text', 568, 130, 'kLoadingCounter', Alignment=E('kCCTextAlignmentCenter'))
scr_loading = screen('Loading', 'QXPScreenStart', [ld_bar, ld_label], openFrames='0', closeFrames='0')

# Main menu.
mn_title = ui('QXModelObjectImage', 'Title', 568, 500, 2, image=pic_title, Stick_To_Edge=B(False))
mn_play = nav('Play', 'PLAY', 568, 330, Keyboard_Key=K(0x01000005))      # Enter (keypad)
mn_heroes = nav('Heroes', 'HEROES', 568, 260)
mn_bonus = ui('QXModelObjectLockButton', 'Bonus Stage', 568, 190, image=BUTTONS['BONUS'][0],
              pressed=BUTTONS['BONUS'][1], Action=E('kStartCheckpointButton'), Unlock=E('kInGameCurrency'),
              Price=F(100), Destination=E('kSceneDestination'), World=E(str(world.id)),
              Scene=E(str(sec_bridge.id)), Auto_Follow=B(True))
mn_bonus.link('Locked Image', REF(pic_locked_bonus)).link('Locked Image Selected', REF(pic_locked_bonus))
mn_exit = nav('Exit', 'EXIT', 568, 120, 'kExitButton')
mn_sound = ui('QXModelObjectButtonSoundControl', 'Sound', 1070, 580, image=ICONS['Sound On'],
              pressed=ICONS['Sound Off'], Action=E('kMuteAllSound'))
mn_more = nav('More Games', 'MORE', 110, 50, cls='QXModelObjectButtonUrl', URL=S('https://example.org/games'))
mn_like = nav('Like Us', 'LIKE', 290, 50, cls='QXModelObjectButtonFacebook', Facebook_URL=S('https://example.org/skyhopper'),
              Facebook_ID=S('skyhopper'))
mn_best = label('Best Score', 960, 50, 'kScoreVector', World=E('kGlobal'), Score_Type=E('kScorePoints'),
                Amount=E('kScoreBest'), Alignment=E('kCCTextAlignmentRight'))
scr_menu = screen('Main Menu', 'Menu', [backdrop('Menu'), mn_title, mn_play, mn_heroes, mn_bonus, mn_exit, mn_sound,
                                       mn_more, mn_like, mn_best], music=snd_music, loopIdleAnimation='1')

# Hero selection and the store.
hr_title = label('Choose Text', 568, 560, text='CHOOSE YOUR HERO')
hr_selector = place('QXModelObjectCharacterSelector', 'Hero Selector', 568, 340, 2, Label_Vertical_Spacing=F(80),
                    Label_Name=E(str(font.id)), Spread=F(220))
hr_selector.link('Unlock Button', REF(anim['unlock button'])).link('Unlock Yes', REF(snd_powerup)).link(
    'Unlock No', REF(snd_hit)).link('Unlock Suggestion', REF(anim['unlock hint']))
hr_unlock = nav('Unlock Rocket', 'UNLOCK', 568, 160, cls='QXModelObjectButtonCharacterUnlock',
                Character=E(str(rocket_asset.id)))
hr_buy = nav('Buy Stars', 'BUY 3', 900, 160, None, cls='QXModelObjectButtonPurchase', Powerup_Selection=E(str(pw_star.id)),
             Type=E('kPurchasePowerup'), Interval=F(1), Quantity=F(3), Purchase_Method=E('kInGameCurrency'),
             Price=F(50))
hr_buy.link('Purchase Complete', REF(snd_coin))
hr_back = nav('Back', 'BACK', 120, 580, 'kBackToButton', Back_To=E('Menu'), Keyboard_Key=K(0x01000000))  # Escape
scr_heroes = screen('Heroes', 'Heroes', [backdrop('Heroes'), hr_title, hr_selector, hr_unlock, hr_buy, hr_back],
                    music=snd_music)

# The world's overlay: pause, score, on-screen controls, the game-over watch.
hd_pause = ui('QXModelObjectButton', 'Pause', 1080, 590, 5, image=ICONS['Pause'], Action=E('kPauseButton'),
              Keyboard_Key=K(80))                                         # P
hd_score = label('Score', 30, 600, 'kScoreVector', World=E('kCurrentWorld'), Score_Type=E('kScorePoints'),
                 Amount=E('kScoreCurrent'), Alignment=E('kCCTextAlignmentLeft'))
hd_coins = label('Coins', 30, 570, 'kScoreVector', World=E('kCurrentWorld'), Score_Type=E('kScoreCoins'),
                 Amount=E('kScoreCurrent'), Alignment=E('kCCTextAlignmentLeft'))
# No "Autohide": a faded button stays faded, and the jump control is needed all game long.
hd_jump = ui('QXModelObjectButtonControl', 'Jump Button', 1050, 90, 5, image=ICONS['Jump'],
             Action=E('kInputControllerActionButton'))
hd_boost = ui('QXModelObjectButtonSwitch', 'Boost Switch', 930, 90, 5, image=ICONS['Boost'], pressed=ICONS['Boost On'])
hd_power = ui('QXModelObjectButtonPowerup', 'Star Power', 810, 90, 5, image=ICONS['Star'],
              Powerup_Selection=E(str(pw_star.id)), Max_Refill=F(3), Refill_Timeout=F(10), Refill_At_Start=B(True),
              Label_Offset=P(20, -20))
hd_stick = place('QXModelObjectManipulator', 'Joystick', 130, 110, 5, Sensitivity=F(1.2),
                 Control_Style=E('kControlStyleRelative'))
hd_swipe = place('QXModelObjectSwipeControl', 'Swipe Area', 568, 320, 1, Scale=P(8, 4))
hd_tilt = place('QXModelObjectAccelerometer', 'Tilt', 568, 320, 1, Control_Type=E('kControlTypeMove'),
                Active_Axes=E('kActiveAxeX'), Sensitivity=F(0.8))
hd_watch = place('QXModelObjectEventObserver', 'Game Over Watch', 0, 0, 1, Event_Type=E('kGameOver'),
                 Pause_Current_World=B(True))
scr_hud = screen('World Overlay', 'Hud', [backdrop('Hud'), hd_pause, hd_score, hd_coins, hd_jump, hd_boost, hd_power,
                                          hd_stick, hd_swipe, hd_tilt, hd_watch], openFrames='0', closeFrames='0')

# Pause.
ps_title = label('Paused Text', 568, 500, text='PAUSED')
ps_resume = nav('Resume', 'RESUME', 568, 360, 'kBackButton', Keyboard_Key=K(80))
ps_restart = nav('Restart', 'RESTART', 568, 290, 'kRestartButton')
ps_menu = nav('Quit To Menu', 'MENU', 568, 220)
ps_music = ui('QXModelObjectButtonSoundControl', 'Music', 1070, 580, image=ICONS['Sound On'],
              pressed=ICONS['Sound Off'], Action=E('kMuteBackgroundMusic'))
scr_pause = screen('Pause', 'Pause', [backdrop('Pause'), ps_title, ps_resume, ps_restart, ps_menu, ps_music])

# Game over (also reached through the goal).
go_title = label('Game Over Text', 568, 520, text='GAME OVER')
go_score = label('Final Score', 568, 440, 'kScoreVector', World=E('kCurrentWorld'), Score_Type=E('kScorePoints'),
                 Amount=E('kScoreCurrent'), Alignment=E('kCCTextAlignmentCenter'))
go_again = nav('Play Again', 'AGAIN', 568, 300)
go_menu = nav('Main Menu', 'MENU', 568, 230)
go_unlock = place('QXModelObjectUnlocker', 'Open Bonus', 0, 0, 1, Unlock_Type=E('kButtonUnlock'),
                  Object=E('Bonus Stage'))
scr_over = screen('Game Over', 'Game Over', [backdrop('Game Over'), go_title, go_score, go_again, go_menu, go_unlock])

# --- screen flow -----------------------------------------------------------------------------


def node(cls, name, screen_model, x, y, links=(), base=3):
    m = Model(cls, name).set(Position=P(x, y))
    m.conn['modelId'] = '%d' % screen_model.id
    m.flow = list(links)
    m.base = base
    return m


n_start = node('QXNodeUIStart', 'QXNodeUIStart', scr_loading, 0, 0, base=4)
n_menu = node('QXNodeUI', 'Menu', scr_menu, 200, 0)
n_heroes = node('QXNodeUI', 'Heroes', scr_heroes, 200, 200)
n_world = node('QXNodeScene', 'World 1', world, 400, 0, base=4)
n_hud = node('QXNodeUI', 'Hud', scr_hud, 600, 0)
n_pause = node('QXNodeUI', 'Pause', scr_pause, 800, 0)
n_over = node('QXNodeUI', 'Game Over', scr_over, 800, 200)
n_start.flow = [('Load', n_menu)]
n_menu.flow = [('Play', n_world), ('Heroes', n_heroes), ('Bonus Stage', n_world)]
n_world.flow = [('UI', n_hud), ('Goal', n_over)]
n_hud.flow = [('Pause', n_pause), ('Game Over Watch', n_over)]
n_pause.flow = [('Quit To Menu', n_menu)]
n_over.flow = [('Play Again', n_world), ('Main Menu', n_menu)]
for n in (n_start, n_menu, n_heroes, n_world, n_hud, n_pause, n_over):
    fixed = {'QXNodeUIStart': {'Load'}, 'QXNodeScene': {'UI'}}.get(n.cls, set())
    for attr, target in n.flow:
        n.conn[attr] = LINK(target)
    n.conn['attributesCount'] = '%d' % (n.base + len([a for a, _ in n.flow if a not in fixed]))

# The main menu's window-mode buttons, one spot for both (only one shows at a time). Made after
# everything else so that the ids above stay as they were.
ICONS['Fullscreen'] = container('Icon Fullscreen', round_icon((60, 170, 200, 255), 'FS'))
ICONS['Windowed'] = container('Icon Windowed', round_icon((200, 150, 60, 255), 'W'))
mn_fullscreen = ui('QXModelObjectButton', 'Fullscreen', 960, 580, image=ICONS['Fullscreen'], Action=E('kFullscreen'))
mn_windowed = ui('QXModelObjectButton', 'Windowed', 960, 580, image=ICONS['Windowed'], Action=E('kWindowed'))
scr_menu.link('children', scr_menu.conn['children'] + [str(mn_fullscreen.id), str(mn_windowed.id)])

# --- the bonus stage -------------------------------------------------------------------------
# Sky Garden: one screen of the world that streaming never places (its width is 0); the menu's
# Bonus Stage button opens the world at it. Everything is on its first screen and nothing needs
# input: a light, a trail, a flag and particles in flat colours of their own (demo/README.md), and
# Hopper standing on a path that carries it right into a portal, which sends it to the exit
# portal above a platform. Made after every other model, so the ids of the rest stay as they are.
GARDEN = {'trail': (255, 0, 255), 'flag': (255, 140, 0), 'particles': (255, 255, 0), 'light': (255, 60, 60)}
pic_garden_trail = container('Garden Streak', flat(GARDEN['trail']), texture=True)
pic_garden_cloth = container('Garden Cloth', flat(GARDEN['flag']), texture=True)
GARDEN_START = (330, 300)               # Hopper and the path's first target
GARDEN_PATH = [(120, 0), (240, 0)]      # relative to the path: right along y 300
GARDEN_PORTAL = (570, 300)              # the path's last point
GARDEN_EXIT = (400, 180)                # above the platform, off the path's search radius
g_hopper = place('QXModelObjectAssetCharacter', 'Garden Hopper', GARDEN_START[0], GARDEN_START[1], 10, hero_asset)
g_path = place('QXModelObjectAssetPath', 'Garden Path', GARDEN_START[0], GARDEN_START[1], 0, Speed=F(3),
               Attraction_Force=F(100), Search_Radius=F(40), Play_Mode=E('kPlayModeSingle'),
               Affected_Asset=E('kCharacter'), Image_Direction=B(False))
g_path.points = list(GARDEN_PATH)
g_portal = place('QXModelObjectAssetTeleport', 'Garden Portal', GARDEN_PORTAL[0], GARDEN_PORTAL[1], 3, Group_ID=F(2),
                 Single_Use=B(False), Delete_Input_Object=B(True), Search_Radius=F(400))
g_exit = place('QXModelObjectAssetTeleport', 'Garden Exit', GARDEN_EXIT[0], GARDEN_EXIT[1], 3, Group_ID=F(2),
               Exit_Only=B(True))
g_ledge = unit('Garden Ledge', obs_platform, GARDEN_EXIT[0], 120)
g_light = place('QXModelObjectAssetLight', 'Garden Lamp', 860, 430, 4, Radius=F(5), Color=C(*GARDEN['light']),
                Cast_Shadow=B(True))
g_trail = place('QXModelObjectAssetTrail', 'Garden Breeze', 640, 500, 2, Start_Width=F(12), End_Width=F(6),
                Length=F(200), Speed=F(60), Wave_Height=F(0)).link('Texture', REF(pic_garden_trail))
g_flag = place('QXModelObjectAssetFlag', 'Garden Banner', 760, 230, 2, Start_Width=F(20), End_Width=F(16),
               Length=F(120), Speed=F(50), Wave_Height=F(6), Wave_Length=F(60)).link('Texture', REF(pic_garden_cloth))
g_emitter = Model('QXModelObjectAssetParticlesEmitter', 'Garden Glow').set(
    Position=P(0, 0, var=(0, 0)), Total_Particles=F(80), Emission_Rate=F(40), Blend_Additive=B(False),
    Start_Size=F(48, var=0), End_Size=F(48, var=0), Gravity=P(0, 0), Speed=F(0, var=0), Angle=F(90, var=0),
    Life=F(2, var=0), Position_Type=E('kCCPositionTypeFree'))
_glow = tuple(c / 255.0 for c in GARDEN['particles']) + (1,)
g_emitter.key('Color', GRADIENT((0, _glow), (1, _glow)))
g_emitter.key('Color Variation', GRADIENT((0, (0, 0, 0, 0)), (1, (0, 0, 0, 0))))
g_emitter.plain = {'zDepth': '0'}
g_emitter.link('Texture', REF(pic_particle))
g_particles = place('QXModelObjectAssetParticles', 'Garden Fountain', 980, 260, 5)
g_particles.link('Emitters', {'emitters': [str(g_emitter.id)]})
# Hopper comes first: the path, made next, takes it on at once.
sec_garden = section('Sky Garden', world, 0, 0, [g_hopper, g_path, g_portal, g_exit, g_ledge, g_light, g_trail,
                                                 g_flag, g_particles])
mn_bonus.set(Scene=E(str(sec_garden.id)))

settings.link('Icon', REF(pic_app_icon))
settings.plain = {'lastIdNumber': None, 'platformSpecificValues': {}, 'scoreType': 'Points Collected',
                  'shareScreen': 'Game Over Screen', 'objectFrameEdgeState_0': '0', 'objectFrameEdgeState_1': '0',
                  'objectFrameEdgeState_2': '0', 'objectFrameEdgeState_3': '0',
                  'objectFrameRect': '{{0.0000,0.0000},{1.0000,1.0000}}', '_ewVersion': '2.1.0',
                  'orientation': 'QXPScreenOrientationLandscape', 'screenAdjustment': '1'}

# =============================================================================================
# Output
# =============================================================================================


class Packer:
    """The atlas packer: rows from the top left, the rest of a row tried before the space below."""

    def __init__(self, l, t, r, b):
        self.box, self.kids = (l, t, r, b), None

    def insert(self, w, h):
        if self.kids:
            return self.kids[0].insert(w, h) or self.kids[1].insert(w, h)
        l, t, r, b = self.box
        if r - l < w or b - t < h:
            return None
        self.kids = (Packer(l + w, t, r, t + h), Packer(l, t + h, r, b))
        return (l, t)


def pack_atlas(width, height, padding):
    order = sorted(SPRITES, key=lambda s: -s.id)
    order.sort(key=lambda s: -s.canvas.h)
    root = Packer(0, 0, width, height)
    page = Canvas(width, height)
    for s in order:
        place_at = root.insert(s.canvas.w + padding, s.canvas.h + padding)
        if place_at is None:
            raise SystemExit('atlas full: make it larger')
        s.pos = place_at
        page.blit(s.canvas, *place_at)
    return page


def entry_of(m):
    d = {'id': '%d' % m.id, 'className': m.cls}
    d.update(m.attrs)
    for k, v in getattr(m, 'plain', {}).items():
        d[k] = v
    return d


def write_plist(path, value):
    with open(path, 'wb') as f:
        plistlib.dump(value, f, fmt=plistlib.FMT_XML, sort_keys=False)


def main():
    if os.path.isdir(DATA):
        shutil.rmtree(DATA)
    for sub in ('atlases', 'fonts', 'sounds', 'images', 'fx'):
        os.makedirs(os.path.join(DATA, sub))

    settings.plain['lastIdNumber'] = '%d' % MODELS[-1].id

    page = pack_atlas(ATLAS_W, ATLAS_H, 2)
    for s in SPRITES:
        w, h = s.canvas.w, s.canvas.h
        s.plain = {'pos': '{%.2f,%.2f}' % s.pos, 'offset': '{0.00,0.00}', 'size': '{%.2f,%.2f}' % (w, h),
                   'sourceSize': '{%.2f,%.2f}' % (w, h), 'sourceRect': '{{0.00,0.00},{%.2f,%.2f}}' % (w, h)}
    atlas.link('sprites', [str(s.id) for s in SPRITES])
    with open(os.path.join(DATA, 'atlases', 'atlas_ID%d.png' % atlas.id), 'wb') as f:
        f.write(page.png())
    frames = {}
    for s in SPRITES:
        w, h = s.canvas.w, s.canvas.h
        frames['QXModelSprite_ID%d' % s.id] = {
            'frame': '{{%d,%d},{%d,%d}}' % (s.pos[0], s.pos[1], w, h), 'offset': '{0,0}', 'rotated': False,
            'sourceColorRect': '{{0,0},{%d,%d}}' % (w, h), 'sourceSize': '{%d,%d}' % (w, h)}
    write_plist(os.path.join(DATA, 'atlases', 'atlas_ID%d.plist' % atlas.id),
                {'frames': frames, 'metadata': {'format': 2, 'size': '{%d,%d}' % (ATLAS_W, ATLAS_H),
                                                'textureFileName': 'atlas_ID%d.png' % atlas.id}})
    for s in TEXTURE_SPRITES:
        with open(os.path.join(DATA, 'images', 'QXModelSprite_ID%d.png' % s.id), 'wb') as f:
            f.write(s.canvas.png())

    fnt, fnt_png = bitmap_font('Pixel 5x7', 'QXModelFont_ID%d.png' % font.id)
    with open(os.path.join(DATA, 'fonts', 'QXModelFont_ID%d.fnt' % font.id), 'w') as f:
        f.write(fnt)
    with open(os.path.join(DATA, 'fonts', 'QXModelFont_ID%d.png' % font.id), 'wb') as f:
        f.write(fnt_png)
    for m, data in SOUNDS.items():
        with open(os.path.join(DATA, 'sounds', 'QXModelSound_ID%d.wav' % m.id), 'wb') as f:
            f.write(data)

    light = Canvas(64, 64)
    for y in range(64):
        for x in range(64):
            d = min(1.0, ((x - 31.5) ** 2 + (y - 31.5) ** 2) ** 0.5 / 32)
            light.px[y * 64 + x] = [255, 255, 255, int(255 * (1 - d) ** 2)]
    trail = Canvas(16, 64)
    trail.vgradient((255, 255, 255, 0), (255, 255, 255, 255))
    flag = Canvas(32, 32, (255, 255, 255, 255))
    for name, c in (('lightMap', light), ('trailMap', trail), ('flagMap', flag)):
        with open(os.path.join(DATA, 'fx', name + '.png'), 'wb') as f:
            f.write(c.png())

    # Path points are a plain key of their own.
    for path in (b_path, g_path):
        path.plain['points'] = ['{%.3f,%.3f}' % p for p in path.points]

    by_class = {}
    for m in MODELS:
        by_class.setdefault(m.cls, []).append(m)
    for cls, models in by_class.items():
        write_plist(os.path.join(DATA, '%s.0.attributes.xml' % cls), {'ROOT': [entry_of(m) for m in models]})
        conns = [dict({'id': '%d' % m.id}, **m.conn) for m in models]
        write_plist(os.path.join(DATA, '%s.0.connections.xml' % cls), {'ROOT': conns})

    check_links(by_class)
    splash_and_icon()
    print('demo: %d models of %d classes, %d sprites' % (len(MODELS), len(by_class), len(SPRITES)))


REGISTERED_CLASSES = (
    'QXModelAnimation QXModelAtlas QXModelFont QXModelGeneralSettings QXModelLevelSection QXModelLinker '
    'QXModelScreen QXModelScreenScene QXModelSound QXModelSprite QXModelSpriteContainer '
    'QXModelComponentCharacterGameplaySettings QXModelComponentCharacterIcon QXModelComponentDamage '
    'QXModelComponentHealth QXModelComponentIsoJump QXModelComponentMotor QXModelComponentMove '
    'QXModelComponentRotationMapper QXModelComponentSlide QXModelComponentSpawner QXModelComponentWakeup '
    'QXModelComponentForcedMovement QXModelComponentDeletionThreshold QXNodeScene QXNodeUI QXNodeUIStart '
    'QXModelAssetCharacter QXModelAssetObstacle QXModelAssetPowerup QXModelObject QXModelObjectAccelerometer '
    'QXModelObjectAsset QXModelObjectAssetCharacter QXModelObjectAssetFlag QXModelObjectAssetGatekeeper '
    'QXModelObjectAssetLight QXModelObjectAssetLogic QXModelObjectAssetMirror QXModelObjectAssetParticles '
    'QXModelObjectAssetParticlesEmitter QXModelObjectAssetPath QXModelObjectAssetPowerup '
    'QXModelObjectAssetScreenJump QXModelObjectAssetTeleport QXModelObjectAssetTrail QXModelObjectAssetUnit '
    'QXModelObjectBackground QXModelObjectButton QXModelObjectButtonCharacterUnlock QXModelObjectButtonControl '
    'QXModelObjectButtonFacebook QXModelObjectButtonPowerup QXModelObjectButtonPurchase '
    'QXModelObjectButtonSoundControl QXModelObjectButtonSwitch QXModelObjectButtonUrl '
    'QXModelObjectCharacterSelector QXModelObjectEventObserver QXModelObjectGroup QXModelObjectImage '
    'QXModelObjectInstance QXModelObjectLabel QXModelObjectLoadingBar QXModelObjectLockButton '
    'QXModelObjectManipulator QXModelObjectUnlocker QXModelObjectSwipeControl').split()


def check_links(by_class):
    """Refuses to write a game that names a class the player lacks, misses one, or links an id
    that no model has."""
    ids = {m.id for m in MODELS}
    missing = set(REGISTERED_CLASSES) - set(by_class)
    unknown = set(by_class) - set(REGISTERED_CLASSES)
    if missing or unknown:
        raise SystemExit('classes missing %s, unknown %s' % (sorted(missing), sorted(unknown)))
    bad = []
    for m in MODELS:
        for key, value in m.conn.items():
            found = []
            if isinstance(value, list):
                found = value
            elif isinstance(value, str):
                found = [value]
            elif isinstance(value, dict):
                found = [value.get('value') or value.get('connectedModelId')] + value.get('emitters', [])
            for text in found:
                if key != 'attributesCount' and text is not None and int(text) not in ids:
                    bad.append('%s %d %s -> %s' % (m.cls, m.id, key, text))
    if bad:
        raise SystemExit('unresolved links:\n' + '\n'.join(bad))


def splash_and_icon():
    w, h = 568, 320
    logo = title()

    def row(y):    # flat sky, the logo 100 pixels from the top, hills along the bottom
        line = bytearray(bytes(SKY) * w)
        if 220 <= y < 320:   # hills
            for x in range(w):
                if y > 250 + 14 * math.sin(x / 90.0):
                    line[x * 3:x * 3 + 3] = bytes((70, 160, 80))
        ly = y - 100
        if 0 <= ly < logo.h:
            for lx in range(logo.w):
                p = logo.px[ly * logo.w + lx]
                if p[3] > 0:
                    x = (w - logo.w) // 2 + lx
                    line[x * 3:x * 3 + 3] = bytes(p[:3])
        return bytes(line)

    with open(os.path.join(HERE, 'Default.png'), 'wb') as f:
        f.write(rgb_png(w, h, row))
    with open(os.path.join(HERE, 'icon.ico'), 'wb') as f:
        f.write(ico(_icon_canvas()))


def _icon_canvas():
    c = Canvas(32, 32)
    c.circle(16, 16, 15, (250, 200, 60, 255))
    small = hero((90, 200, 90, 255))
    for y in range(32):
        for x in range(32):
            p = small.px[(y * 40 // 32) * 40 + (x * 40 // 32)]
            if p[3]:
                c.put(x, y, p)
    return c


if __name__ == '__main__':
    main()
