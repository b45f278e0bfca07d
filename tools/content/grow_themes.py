#!/usr/bin/env python3
"""Grows the idiom pools of themes.txt for the later stages: the 成语 pool takes every idiom jieba tags "i"
up to rank 150,000 that the lexicon also holds, and each themed idiom pool takes those of them with a
character of its theme (an animal, a number, a colour …), so that ten levels of a theme can keep every
character to one word. Adds the 惯用语 pool (three-character set phrases, reviewed by hand) from
idiomatic.txt, and the 熟语 pool that mixes them with the sayings and the idioms. Rewrites themes.txt in place; run after make_themes.py."""
from common import JIEBA, ROOT, jieba_ranks, lexicon

MAX_RANK = 150000
# Themed idiom pools and the characters that put an idiom in them; an idiom joins the first that matches.
CLASSES = [
    ('四季成语', '春夏秋冬'),
    ('数字成语', '一二三四五六七八九十百千万两'),
    ('动物成语', '马牛羊虎龙蛇鸡犬狗猪鼠兔猴鸟鱼虫狼熊鹿象猫鸭鹅燕雀鹰鹤凤蝶蚁蜂蛙龟驴狐豹雁鸦'),
    ('颜色成语', '红黄蓝绿白黑青紫赤朱碧翠'),
    ('植物成语', '花草木树竹松柳梅兰菊桃李叶根瓜豆'),
    ('人体成语', '头眼目耳口鼻手足脚身面脸眉齿舌牙骨血肝胆发皮腹背肩'),
    ('自然成语', '天地山水风雨云雪雷电日月星海江河石火冰霜露雾'),
]

ranks = jieba_ranks()
words, allowed = lexicon()
removed = {l.strip() for l in open(ROOT + '/tools/content/removed.txt', encoding='utf-8')
           if l.strip() and not l.startswith('#')}
path = ROOT + '/tools/content/themes.txt'
lines = open(path, encoding='utf-8').read().splitlines()
themes, order = {}, []
for line in lines[1:]:
    head, ws = line.split(':', 1)
    name, kind = head.split()
    themes[name] = (kind, ws.split())
    order.append(name)

taken = {w for name, (kind, ws) in themes.items() if name != '成语' for w in ws}
idioms = []
for line in open(JIEBA, encoding='utf-8'):
    p = line.split()
    if len(p) == 3 and p[2] == 'i' and len(p[0]) == 4 and ranks[p[0]] <= MAX_RANK and p[0] in words \
            and p[0] not in removed and p[0] not in taken:
        idioms.append(p[0])
idioms = sorted(dict.fromkeys(idioms), key=ranks.get)
generic = []
for w in idioms:
    theme = next((name for name, chars in CLASSES if set(w) & set(chars)), None)
    if theme is None:
        generic.append(w)
        continue
    if theme not in themes:
        themes[theme] = ('idiom', [])
        order.append(theme)
    themes[theme][1].append(w)
themes['成语'] = ('idiom', generic)
phrases = [w for line in open(ROOT + '/tools/content/idiomatic.txt', encoding='utf-8')
           if not line.startswith('#') for w in line.split()]
phrases = sorted(dict.fromkeys(phrases), key=lambda w: ranks.get(w, 10**7))
# 熟语, the set phrases of every length: the 惯用语 and the sayings first, then the idioms no theme holds.
for name in ('惯用语', '熟语'):
    if name not in themes:
        order.append(name)
themes['惯用语'] = ('noun', phrases)
themes['熟语'] = ('noun', phrases + themes['俗语'][1] + generic[len(generic) // 2:])
with open(path, 'w', encoding='utf-8') as f:
    f.write(lines[0] + '\n')
    for name in order:
        kind, ws = themes[name]
        f.write(f'{name} {kind}: {" ".join(ws)}\n')
for name in order:
    kind, ws = themes[name]
    print(name, len(ws), f'{100 * sum(ranks.get(w, 10**7) > 50000 for w in ws) / max(1, len(ws)):.0f}%')
