#!/usr/bin/env python3
"""Applies the content review to the challenge word lists (assets/category_words_all.txt) in place: one word
of each synonym set, no word of removed.txt (电器 keeps its appliances), no observance days under 节日节气, the
field-guide lists cut to their best-known words, and the sayings of the 成语 categories moved to a 俗语
category of their own (added to challenge.csv). `tallyfern-tool check` has the last word."""
from common import ROOT, categories, jieba_ranks, synonym_sets

OBSERVANCES = ('世界', '国际', '联合国')
# Lists that read like a field guide, and how many of their commonest words (by jieba rank) they keep.
FIELD_GUIDES = {'昆虫': 95, '鸟类': 85, '乐器': 85}
SAYINGS = '俗语'
KEEPS_REMOVED = {'电器'}
# Words a list gains: festivals for the largest boards, and sayings of nine characters, so that a 3x3 board
# of 俗语 is not always the same one.
ADDED = {'节日节气': ['记者节', '农民丰收节', '三月三', '望果节', '苗年', '下元节', '寒衣节', '狂欢节', '排灯节',
                     '光明节', '逾越节', '宋干节'],
         SAYINGS: ['天下没有不散的筵席', '搬起石头砸自己的脚', '丈二和尚摸不着头脑']}
# Half a two-part allegorical saying, not a saying on its own.
HALVES = {'黄鼠狼给鸡拜年'}

ranks = jieba_ranks()
synonyms = synonym_sets()
removed = {l.strip() for l in open(ROOT + '/tools/content/removed.txt', encoding='utf-8')
           if l.strip() and not l.startswith('#')}
cats = categories()
sayings = list(cats.get(SAYINGS, []))
out = {}
for name, words in cats.items():
    if name == SAYINGS:
        continue
    keep, sets_taken = [], set()
    for w in dict.fromkeys(words + ADDED.get(name, [])):
        if w in HALVES:
            continue
        if (w in removed and name not in KEEPS_REMOVED) or (name == '节日节气' and w.startswith(OBSERVANCES)):
            continue
        if name.endswith('成语') and len(w) != 4:
            sayings.append(w)
            continue
        if w in synonyms:
            if synonyms[w] in sets_taken:
                continue
            sets_taken.add(synonyms[w])
        keep.append(w)
    if name in FIELD_GUIDES:
        best = set(sorted(keep, key=lambda w: ranks.get(w, 10**7))[:FIELD_GUIDES[name]])
        keep = [w for w in keep if w in best]
    out[name] = keep
out[SAYINGS] = [w for w in dict.fromkeys(sayings + ADDED[SAYINGS]) if w not in HALVES]
with open(ROOT + '/assets/category_words_all.txt', 'w', encoding='utf-8') as f:
    f.write('\n'.join(f'{n}:{",".join(ws)}' for n, ws in out.items()) + '\n')
path = ROOT + '/assets/Config/challenge.csv'
table = open(path, encoding='utf-8').read().splitlines()
tags = [line.split(',')[1] for line in table[3:] if line]
if SAYINGS not in tags:
    table.append(f'{len(tags) + 1},{SAYINGS}')
    open(path, 'w', encoding='utf-8').write('\n'.join(table) + '\n')
for n, ws in out.items():
    print(n, len(cats.get(n, [])), '->', len(ws))
