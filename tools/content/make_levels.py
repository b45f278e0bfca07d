#!/usr/bin/env python3
"""Lays the main mode out from the reviewed word pools (themes.txt) and the stage plan (stages.txt), and
writes assets/Config/stage.csv and level.csv. Every level fills its board exactly (up to six columns) or
within two cells (the map boards), no two of its words share a character (so no word can be slid over
another's cells), no word is used twice, and each stage draws as many words beyond jieba rank 50,000 as
its place on the curve asks. The words come from the pools only: this script chooses and orders them, it
makes none. `tallyfern-tool check` has the last word."""
import random
import sys

from common import ROOT, jieba_ranks, synonym_sets

RARE = 50000
FIRST_STAGE_RANK = 20000
SEED = 18

ranks = jieba_ranks()
synonyms = synonym_sets()
everyday = {l.strip() for l in open(ROOT + '/tools/everyday.txt', encoding='utf-8')
            if l.strip() and not l.startswith('#')}
rank = lambda w: ranks.get(w, 10**7)
rare = lambda w: rank(w) > RARE


def read_themes():
    themes = {}
    for line in open(ROOT + '/tools/content/themes.txt', encoding='utf-8'):
        if line.startswith('#') or ':' not in line:
            continue
        head, words = line.split(':', 1)
        name, kind = head.split()
        themes[name] = (kind, words.split())
    return themes


def read_plan():
    """[(grid (cols, rows), rare target, [(theme, shown name)])], from lines "<cols>x<rows> <rare %>: …"."""
    plan = []
    for line in open(ROOT + '/tools/content/stages.txt', encoding='utf-8'):
        if line.startswith('#') or ':' not in line:
            continue
        head, groups = line.split(':', 1)
        size, target = head.split()
        cols, rows = map(int, size.split('x'))
        entries = []
        for g in groups.split():
            theme, _, shown = g.partition('=')
            entries.append((theme, shown or theme))
        plan.append(((cols, rows), int(target) / 100, entries))
    return plan


def fits(word, chars, chosen, group_words):
    """No character twice in a level (so no word can be slid over another's cells), no word inside
    another of its group, no two words of one synonym set."""
    if set(word) & chars:
        return False
    if any(word in c or c in word for c in chosen + group_words):
        return False
    return not (word in synonyms and any(synonyms.get(c) == synonyms[word] for c in chosen))


def pack(pool, cells, exact, want_rare, want_length, rng, group_words):
    """One level: words of `pool` filling `cells` (or, on a map board, all but one or two), with words
    beyond jieba rank 50,000 near `want_rare` of them and a mean length near `want_length`, the commoner
    head of the pool first; None when none fit."""
    for attempt in range(30):
        head = 40 + 20 * attempt
        # The commonest of the common words and of the rare ones, in some random order.
        candidates = [w for w in pool if not rare(w)][:head] + [w for w in pool if rare(w)][:head]
        rng.shuffle(candidates)
        found = []
        budget = [4000]

        def search(left, chars, chosen, nrare, length):
            if found or budget[0] <= 0:
                return
            budget[0] -= 1
            if left == 0 or (not exact and 0 < left <= 2 and len(chosen) > 1):
                found.append(list(chosen))
                return
            n = len(chosen) + 1
            prefer_rare = nrare < want_rare * n
            prefer_long = length < want_length * n
            by_rare = lambda w: rare(w) != prefer_rare
            order = sorted(candidates, key=(lambda w: (-len(w), by_rare(w))) if prefer_long else
                           (lambda w: (by_rare(w), len(w))))
            for w in order:
                if w in chosen or len(w) > left or not fits(w, chars, chosen, group_words):
                    continue
                chosen.append(w)
                search(left - len(w), chars | set(w), chosen, nrare + rare(w), length + len(w))
                chosen.pop()
                if found or budget[0] <= 0:
                    return

        search(cells, set(), [], 0, 0)
        if found:
            return found[0]
    return None


def main():
    themes = read_themes()
    plan = read_plan()
    rng = random.Random(SEED)
    used = set()
    stage_rows, level_rows = [], []
    lock = 0
    stars_before = 0
    top_length = 0
    for (cols, rows), target, groups in plan:
        sid = len(stage_rows) + 1
        cells, exact = cols * rows, cols <= 6
        names = []
        stage_levels = []
        stage_words = []
        for gi, (theme, shown) in enumerate(groups):
            kind, words = themes[theme]
            pool = [w for w in words if w not in used]
            if sid == 1:
                pool = [w for w in pool if rank(w) <= FIRST_STAGE_RANK or w in everyday]
            group_words, group_levels = [], []
            for n in range(10):
                level = pack(pool, cells, exact, target, top_length, rng, group_words)
                if not level:
                    print(f'stage {sid} ({cols}x{rows}) group {shown}: no level {n + 1} fits; left out. '
                          f'{len(pool)} words left: {" ".join(pool[:30])}', file=sys.stderr)
                    break
                group_words += level
                group_levels.append(level)
                pool = [w for w in pool if w not in group_words]
            if len(group_levels) < 10:
                continue
            used.update(group_words)
            stage_words += group_words
            stage_levels += [(len(names), level) for level in group_levels]
            names.append(shown)
        if not names:
            print(f'stage {sid}: no group fits; left out', file=sys.stderr)
            continue
        sid = len(stage_rows) + 1
        for number, (gi, level) in enumerate(stage_levels, start=1):
            level_rows.append(f'{sid}_{number},{gi},{"|".join(level)}')
        # Stars for finishing 1, 2 and 4 groups (all of them in a smaller stage); a stage opens with about
        # two thirds of the stars the stages before it give.
        thresholds = [1, 2, 4] if len(names) >= 4 else list(range(1, len(names) + 1))
        if sid > 1:
            lock = min(max(lock + 1, 2 * (sid - 2)), stars_before - 1)
        stage_rows.append(f'{sid},{"|".join(map(str, thresholds))},{len(stage_levels)},{lock},'
                          f'{"|".join(names)},{cols}|{rows}')
        stars_before += len(thresholds)
    with open(ROOT + '/assets/Config/stage.csv', 'w', encoding='utf-8') as f:
        f.write('id,levels_add_star,game_num,lock_star,category,grid\n'
                '关卡编号,完成分类数的星级门槛,关卡总数,解锁所需星数,分类名称,棋盘列数与行数\n'
                'int,List<int>,int,int,List<string>,List<int>\n')
        f.write('\n'.join(stage_rows) + '\n')
    with open(ROOT + '/assets/Config/level.csv', 'w', encoding='utf-8') as f:
        f.write('id,catagory_index,words\n关卡编号,分类序号,答案词语\nstring,int,List<string>\n')
        f.write('\n'.join(level_rows) + '\n')
    print(f'{len(plan)} stages, {len(level_rows)} levels, {len(used)} words')


if __name__ == '__main__':
    main()
