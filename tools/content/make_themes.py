#!/usr/bin/env python3
"""Gathers the word pools of the main mode's themes from the shipped levels and challenge lists into
themes.txt, for the author to review by hand: words in removed.txt are left out, one word of each synonym
set is kept, idiom themes keep four-character idioms and their longer sayings go to 俗语, and challenge-only
nouns beyond jieba rank 100,000 (field-guide words) are dropped. Run once; themes.txt is then edited."""
from common import JIEBA, ROOT, jieba_ranks, lexicon, synonym_sets, shipped_groups, categories

# Main-mode group -> the challenge category of the same theme.
SAME = {'节日': '节日节气', '海洋': '海洋生物', '服饰': '服装', '名胜': '山川名胜'}
DROPPED_THEMES = {'心字成语'}  # every idiom holds 心: no level can keep a character to three uses
OBSERVANCES = ('世界', '国际', '联合国')

ranks = jieba_ranks()
words, allowed = lexicon()
synonyms = synonym_sets()
removed = {l.strip() for l in open(ROOT + '/tools/content/removed.txt', encoding='utf-8')
           if l.strip() and not l.startswith('#')}
rank = lambda w: ranks.get(w, 10**7)

themes = {}
for (s, g), (name, ws) in sorted(shipped_groups().items()):
    themes.setdefault(name, []).extend((w, 'main') for w in ws)
cats = categories()
for name, ws in cats.items():
    target = next((k for k, v in SAME.items() if v == name), name)
    themes.setdefault(target, []).extend((w, 'challenge') for w in ws)

sayings = []
out = []
for name, entries in themes.items():
    if name in DROPPED_THEMES:
        continue
    idiom = name.endswith('成语')
    seen, keep, sets_taken = set(), [], set()
    for w, source in sorted(dict.fromkeys(entries), key=lambda e: (e[1] != 'main', rank(e[0]))):
        if w in seen or w in removed or w.startswith(OBSERVANCES):
            continue
        seen.add(w)
        if idiom and len(w) != 4:
            sayings.append(w)
            continue
        if source == 'challenge' and not idiom and rank(w) > 100000:
            continue
        if w in synonyms:
            if synonyms[w] in sets_taken:
                continue
            sets_taken.add(synonyms[w])
        keep.append(w)
    # Of two nested words keep the commoner.
    drop = {min((a, b), key=lambda x: -rank(x)) for a in keep for b in keep if a != b and a in b}
    keep = [w for w in keep if w not in drop]
    out.append((name, 'idiom' if idiom else 'noun', sorted(keep, key=rank)))
out.append(('俗语', 'saying', sorted(dict.fromkeys(sayings), key=rank)))
# Common idioms no theme holds: jieba tags them "i"; the lexicon must hold them too.
taken = {w for _, _, ws in out for w in ws}
common_idioms = []
for line in open(JIEBA, encoding='utf-8'):
    p = line.split()
    if len(p) == 3 and p[2] == 'i' and len(p[0]) == 4 and rank(p[0]) <= 60000 and p[0] in words \
            and p[0] not in taken and p[0] not in removed:
        common_idioms.append(p[0])
out.append(('成语', 'idiom', sorted(common_idioms, key=rank)))
with open(ROOT + '/tools/content/themes.txt', 'w', encoding='utf-8') as f:
    f.write('# The main mode\'s word pools: "<theme> <kind>: <words, commonest first>". Reviewed by hand.\n')
    for name, kind, ws in out:
        f.write(f'{name} {kind}: {" ".join(ws)}\n')
for name, kind, ws in out:
    print(name, kind, len(ws), round(sum(map(len, ws)) / max(1, len(ws)), 2),
          f'{100 * sum(rank(w) > 50000 for w in ws) / max(1, len(ws)):.0f}%')
