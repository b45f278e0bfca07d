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
# Tries per level, each on a wider head of the pool, before its group is left out.
ATTEMPTS = 10
# The content check's curve tolerances, less a margin.
LENGTH_TOLERANCE = 0.09
RARE_TOLERANCE = 0.045
# How much longer than the longest stage before it a stage's words should be, on average.
LENGTH_RISE = 0.08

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
    """[(grid (cols, rows), rare target, words per level, groups wanted, [(theme, shown name)])], from lines
    "<cols>x<rows> <rare %>[/<words per level of the groups that are not idioms>]: …"; "|" ends the groups the stage wants and starts those that stand in for one that cannot be filled."""
    plan = []
    for line in open(ROOT + '/tools/content/stages.txt', encoding='utf-8'):
        if line.startswith('#') or ':' not in line:
            continue
        head, groups = line.split(':', 1)
        size, target = head.split()
        target, _, count = target.partition('/')
        cols, rows = map(int, size.split('x'))
        entries = []
        wanted = len(groups.split('|')[0].split())
        for g in groups.replace('|', ' ').split():
            theme, _, shown = g.partition('=')
            entries.append((theme, shown or theme))
        plan.append(((cols, rows), int(target) / 100, int(count) if count else None, wanted, entries))
    return plan


def fits(word, chars, chosen, group_words):
    """No character twice in a level (so no word can be slid over another's cells), no word inside
    another of its group, no two words of one synonym set."""
    if set(word) & chars:
        return False
    if any(word in c or c in word for c in chosen + group_words):
        return False
    return not (word in synonyms and any(synonyms.get(c) == synonyms[word] for c in chosen))


def pack(pool, cells, exact, want_rare, want_length, rng, group_words, count=None):
    """One level: words of `pool` filling `cells` (or, on a map board, all but one or two), with words
    beyond jieba rank 50,000 near `want_rare` of them and a mean length near `want_length`, the commoner
    head of the pool first, and `count` words when given; None when none fit. Words whose characters many words of the pool share go
    first: a level can take only one of them, so each level takes its share and the last levels still find
    words."""
    uses = {}
    for w in pool:
        for c in set(w):
            uses[c] = uses.get(c, 0) + 1
    pressure = {w: max(uses[c] for c in set(w)) // 3 for w in pool}
    for attempt in range(ATTEMPTS):
        head = 40 + 20 * attempt
        # The commonest of the common words and of the rare ones, in some random order.
        candidates = [w for w in pool if not rare(w)][:head] + [w for w in pool if rare(w)][:head]
        rng.shuffle(candidates)
        orders = {}
        for prefer_rare in (False, True):
            for prefer_long in (False, True):
                # Words off the rare-share or the length target go last; among the rest, the pressed first.
                def key(w, prefer_rare=prefer_rare, prefer_long=prefer_long):
                    off_length = len(w) < want_length if prefer_long else len(w) > want_length
                    return 2 * (rare(w) != prefer_rare) + off_length, -pressure[w], rng.random()
                orders[prefer_rare, prefer_long] = sorted(candidates, key=key)
        found = []
        budget = [4000]

        def search(left, chars, chosen, nrare, length):
            if found or budget[0] <= 0:
                return
            budget[0] -= 1
            if left == 0 or (not exact and 0 < left <= 2 and len(chosen) > 1):
                if count is None or len(chosen) == count:
                    found.append(list(chosen))
                return
            if count is not None and len(chosen) >= count:
                return
            n = len(chosen) + 1
            for w in orders[nrare < want_rare * n, length < want_length * len(chosen)]:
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


def curve_faults(stages):
    """How far the stages' mean word length and rare share fall below the highest before them, beyond the
    content check's tolerances, plus a fault for each stage holding two groups of one name."""
    faults, top_length, top_rare = 0.0, 0.0, 0.0
    for _, groups in stages:
        words = [w for _, levels in groups for level in levels for w in level]
        length = sum(map(len, words)) / len(words)
        share = sum(map(rare, words)) / len(words)
        faults += max(0.0, top_length - LENGTH_TOLERANCE - length) * 10 + max(0.0, top_rare - RARE_TOLERANCE - share)
        faults += len(groups) - len({name for name, _ in groups})
        top_length, top_rare = max(top_length, length), max(top_rare, share)
    return faults


def sort_bands(stages, rng):
    """Stages in a row with the same board and words per level trade groups until the curve rises (each
    keeps its number of groups): swaps that do not make it worse are kept."""
    bands = {}
    for i, (band, groups) in enumerate(stages):
        bands.setdefault(band, []).append(i)
    slots = [(i, g) for members in bands.values() for i in members for g in range(len(stages[i][1]))]
    faults = curve_faults(stages)
    for _ in range(20000):
        if faults == 0:
            break
        (i, g), (j, h) = rng.sample(slots, 2)
        if stages[i][0] != stages[j][0] or i == j:
            continue
        stages[i][1][g], stages[j][1][h] = stages[j][1][h], stages[i][1][g]
        now = curve_faults(stages)
        if now <= faults:
            faults = now
        else:
            stages[i][1][g], stages[j][1][h] = stages[j][1][h], stages[i][1][g]
    if faults:
        print(f'the curve still falls: {faults:.3f}', file=sys.stderr)


def main():
    themes = read_themes()
    plan = read_plan()
    rng = random.Random(SEED)
    used = set()
    stages = []  # [((grid, words per level), [(shown name, [levels])])]
    top_length = 0
    for (cols, rows), target, noun_count, wanted, groups in plan:
        sid = len(stages) + 1
        cells, exact = cols * rows, cols <= 6
        # Once the idioms have brought the mean length to four, every level keeps it there: a
        # three-character word goes with a saying of five or more.
        settled = top_length >= 3.9 and cells % 4 == 0
        names, stage_groups, stage_words = [], [], []
        for theme, shown in groups:
            if len(names) == wanted:
                break
            if shown in names:
                continue
            kind, words = themes[theme]
            count = cells // 4 if settled else None if kind == 'idiom' else noun_count
            pool = [w for w in words if w not in used]
            if sid == 1:
                pool = [w for w in pool if rank(w) <= FIRST_STAGE_RANK or w in everyday]
            group_words, group_levels = [], []
            for n in range(10):
                level = pack(pool, cells, exact, target, top_length + LENGTH_RISE, rng, group_words, count)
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
            stage_groups.append((shown, group_levels))
            names.append(shown)
        if not names:
            print(f'stage {sid}: no group fits; left out', file=sys.stderr)
            continue
        top_length = max(top_length, sum(map(len, stage_words)) / len(stage_words))
        stages.append((((cols, rows), 'settled' if settled else noun_count), stage_groups))
    sort_bands(stages, rng)

    stage_rows, level_rows = [], []
    lock = 0
    stars_before = 0
    for ((cols, rows), _), stage_groups in stages:
        sid = len(stage_rows) + 1
        number = 0
        for gi, (_, levels) in enumerate(stage_groups):
            for level in levels:
                number += 1
                level_rows.append(f'{sid}_{number},{gi},{"|".join(level)}')
        names = [name for name, _ in stage_groups]
        # Stars for finishing 1, 2 and 4 groups (all of them in a smaller stage); a stage opens with about
        # two thirds of the stars the stages before it give.
        thresholds = [1, 2, 4] if len(names) >= 4 else list(range(1, len(names) + 1))
        if sid > 1:
            lock = min(max(lock + 1, 2 * (sid - 2)), stars_before - 1)
        stage_rows.append(f'{sid},{"|".join(map(str, thresholds))},{number},{lock},'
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
    print(f'{len(stage_rows)} stages, {len(level_rows)} levels, {len(used)} words')


if __name__ == '__main__':
    main()
