#!/usr/bin/env python3
"""Lays the main mode out from the reviewed word pools (themes.txt) and the stage plan (stages.txt), and
writes assets/Config/stage.csv and level.csv. Every level fills its board exactly (up to six columns) or
within two cells (the map boards), no two of its words share a character (so no word can be slid over
another's cells), no word is used twice, and each stage draws as many words beyond jieba rank 50,000 as
its place on the curve asks. The words come from the pools only: this script chooses and orders them, it
makes none. `tallyfern-tool check` has the last word."""
import argparse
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
    """[(grid (cols, rows), rare target, words per level, mean length, groups wanted, [(theme, shown name)])],
    from lines "<cols>x<rows> <rare %>[/<words per level of the groups that are not idioms>][ ~<mean word
    length of the stage>]: …"; "|" ends the groups the stage wants and starts those that stand in for one
    that cannot be filled."""
    plan = []
    for line in open(ROOT + '/tools/content/stages.txt', encoding='utf-8'):
        if line.startswith('#') or ':' not in line:
            continue
        head, groups = line.split(':', 1)
        size, target, *mean = head.split()
        mean = float(mean[0].lstrip('~')) if mean else None
        target, _, count = target.partition('/')
        cols, rows = map(int, size.split('x'))
        entries = []
        wanted = len(groups.split('|')[0].split())
        for g in groups.replace('|', ' ').split():
            theme, _, shown = g.partition('=')
            entries.append((theme, shown or theme))
        plan.append(((cols, rows), int(target) / 100, int(count) if count else None, mean, wanted, entries))
    return plan


def fits(word, chars, chosen, group_words):
    """No character twice in a level (so no word can be slid over another's cells), no word inside
    another of its group, no two words of one synonym set."""
    if set(word) & chars:
        return False
    if any(word in c or c in word for c in chosen + group_words):
        return False
    return not (word in synonyms and any(synonyms.get(c) == synonyms[word] for c in chosen))


def can_finish(cells, words):
    """Whether `words` more set phrases (three to ten characters) can fill `cells` exactly."""
    return 3 * words <= cells <= 10 * words


def pack(pool, cells, exact, want_rare, want_length, rng, group_words, count=None, mixed=False):
    """One level: words of `pool` filling `cells` (or, on a map board, all but one or two), with words
    beyond jieba rank 50,000 near `want_rare` of them and a mean length near `want_length`, the commoner
    head of the pool first, `count` words when given, and when `mixed` at least one word that is not of
    four characters (a level of set phrases shows their lengths side by side); None when none fit. Words whose characters many words of the pool share go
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
        budget = [20000 if mixed else 4000]
        # The three-character words a set-phrase level needs: four for each word above cells / 4, three more.
        short_words = 4 * max(0, (count or 0) - cells // 4) + 3

        def search(left, chars, chosen, nrare, length):
            if found or budget[0] <= 0:
                return
            budget[0] -= 1
            if left == 0 or (not exact and 0 < left <= 2 and len(chosen) > 1):
                if (count is None or len(chosen) == count) and not (mixed and all(len(w) == 4 for w in chosen)):
                    found.append(list(chosen))
                return
            if count is not None and len(chosen) >= count:
                return
            n = len(chosen) + 1
            for w in orders[nrare < want_rare * n, length < want_length * len(chosen)]:
                if w in chosen or len(w) > left or not fits(w, chars, chosen, group_words):
                    continue
                if count is not None and not can_finish(left - len(w), count - n):
                    continue
                if mixed and not chosen and len(w) == 4:
                    continue  # a set-phrase level opens on its phrase or saying, so it holds one
                if mixed and len(w) == 3 and sum(len(c) == 3 for c in chosen) >= short_words:
                    continue  # three-character phrases are few: a level takes no more than its count needs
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


def phrase_counts(cells, mean, groups, laid_words):
    """Words per level for the ten levels of a stage's set-phrase group, which bring the mean word length of
    the stage's `groups` to `mean` after the groups already laid (`laid_words` words); the levels with one
    word more spread over the group."""
    words = round(10 * groups * cells / mean) - laid_words
    counts = [words // 10 + (i < words % 10) for i in range(10)]
    return [counts[i * 3 % 10] for i in range(10)]


def read_shipped(before):
    """The shipped rows of the stages before `before`, to keep as they are: (stage rows, level rows)."""
    read = lambda name: open(ROOT + '/assets/Config/' + name, encoding='utf-8').read().splitlines()[3:]
    stage_rows = [r for r in read('stage.csv') if int(r.split(',')[0]) < before]
    level_rows = [r for r in read('level.csv') if int(r.split('_')[0]) < before]
    return stage_rows, level_rows


def lay_stage(sid, stage, themes, used, top_length, rng):
    """The groups of one stage of the plan: [(shown name, [levels])]. The set-phrase group goes last, when
    the other groups' words are known."""
    (cols, rows), target, noun_count, mean, wanted, groups = stage
    cells, exact = cols * rows, cols <= 6
    phrases = [g for g in groups[:wanted] if themes[g[0]][0] == 'phrase']
    others = [g for g in groups if g not in phrases]
    names, stage_groups, stage_words = [], [], []
    for theme, shown in others + phrases:
        kind, words = themes[theme]
        if len(names) == wanted - (len(phrases) if kind != 'phrase' else 0) or shown in names:
            continue
        counts = [None if kind == 'idiom' else noun_count] * 10
        if kind == 'phrase':
            counts = phrase_counts(cells, mean, len(names) + 1, len(stage_words))
        pool = [w for w in words if w not in used]
        if sid == 1:
            pool = [w for w in pool if rank(w) <= FIRST_STAGE_RANK or w in everyday]
        group_words, group_levels = [], []
        for n in range(10):
            count = counts[n]
            want_length = cells / count if kind == 'phrase' else top_length + LENGTH_RISE
            level = pack(pool, cells, exact, target, want_length, rng, group_words, count, kind == 'phrase')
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
    return stage_groups, stage_words


def trade_idiom_groups(stage_rows, level_rows, tradeable, rng):
    """Idiom groups of the stages in `tradeable` trade places between stages of one board until no stage's
    rare share falls below the highest before it beyond the check's tolerance. An idiom group of a board
    holds as many words and characters as any other, so the mean lengths stay where the set phrases put
    them. Rewrites the rows in place."""
    stages = {}
    for r in stage_rows:
        cells = r.split(',')
        stages[int(cells[0])] = {'row': cells, 'groups': [[name, []] for name in cells[4].split('|')]}
    for r in level_rows:
        sid, rest = r.split('_', 1)
        _, gi, words = rest.split(',', 2)
        stages[int(sid)]['groups'][int(gi)][1].append(words.split('|'))
    slots = [(sid, g) for sid in tradeable for g, (name, _) in enumerate(stages[sid]['groups'])
             if name.endswith('成语')]

    def figures(levels):
        words = [w for level in levels for w in level]
        return len(words), sum(map(len, words)), sum(map(rare, words))

    def faults():
        total, top_rare = 0.0, 0.0
        for sid in sorted(stages):
            groups = stages[sid]['groups']
            n, _, nrare = map(sum, zip(*(figures(levels) for _, levels in groups)))
            share = nrare / n
            total += max(0.0, top_rare - RARE_TOLERANCE - share)
            total += len(groups) - len({name for name, _ in groups})
            top_rare = max(top_rare, share)
        return total

    now = faults()
    for _ in range(5000):
        if now == 0:
            break
        (i, g), (j, h) = rng.sample(slots, 2)
        a, b = stages[i]['groups'], stages[j]['groups']
        if i == j or stages[i]['row'][5] != stages[j]['row'][5]:
            continue
        a[g], b[h] = b[h], a[g]
        after = faults()
        if after <= now:
            now = after
        else:
            a[g], b[h] = b[h], a[g]
    if now:
        print(f'the rare share still falls: {now:.3f}', file=sys.stderr)
    stage_rows[:], level_rows[:] = [], []
    for sid in sorted(stages):
        row, groups = stages[sid]['row'], stages[sid]['groups']
        row[4] = '|'.join(name for name, _ in groups)
        stage_rows.append(','.join(row))
        number = 0
        for gi, (_, levels) in enumerate(groups):
            for level in levels:
                number += 1
                level_rows.append(f'{sid}_{number},{gi},{"|".join(level)}')


def main():
    parser = argparse.ArgumentParser(description=__doc__.split('\n')[0])
    parser.add_argument('--from-stage', type=int, default=1,
                        help='keep the shipped stages before this one and lay the plan from it on')
    first = parser.parse_args().from_stage
    themes = read_themes()
    plan = read_plan()
    rng = random.Random(SEED)
    stage_rows, level_rows = read_shipped(first)
    used = {w for r in level_rows for w in r.split(',', 2)[2].split('|')}
    top_length = 0
    for sid in range(1, first):
        words = [w for r in level_rows if int(r.split('_')[0]) == sid for w in r.split(',', 2)[2].split('|')]
        top_length = max(top_length, sum(map(len, words)) / len(words))
    stages = []  # [((grid, words per level, mean length), [(shown name, [levels])])]
    for stage in plan[first - 1:]:
        sid = first + len(stages)
        stage_groups, stage_words = lay_stage(sid, stage, themes, used, top_length, rng)
        if not stage_groups:
            print(f'stage {sid}: no group fits; left out', file=sys.stderr)
            continue
        top_length = max(top_length, sum(map(len, stage_words)) / len(stage_words))
        # A stage whose mean length is set keeps its groups: trading them would move it.
        (cols, rows), _, noun_count, mean, _, _ = stage
        stages.append((((cols, rows), noun_count, mean), stage_groups))
    sort_bands(stages, rng)

    lock = int(stage_rows[-1].split(',')[3]) if stage_rows else 0
    stars_before = sum(len(r.split(',')[1].split('|')) for r in stage_rows)
    for ((cols, rows), _, _), stage_groups in stages:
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
    # The stages whose mean length the plan sets: their idiom groups may trade places.
    tradeable = [sid for sid, stage in enumerate(plan, 1) if stage[3] is not None and sid <= len(stage_rows)]
    trade_idiom_groups(stage_rows, level_rows, tradeable, rng)
    with open(ROOT + '/assets/Config/stage.csv', 'w', encoding='utf-8') as f:
        f.write('id,levels_add_star,game_num,lock_star,category,grid\n'
                '关卡编号,完成分类数的星级门槛,关卡总数,解锁所需星数,分类名称,棋盘列数与行数\n'
                'int,List<int>,int,int,List<string>,List<int>\n')
        f.write('\n'.join(stage_rows) + '\n')
    with open(ROOT + '/assets/Config/level.csv', 'w', encoding='utf-8') as f:
        f.write('id,catagory_index,words\n关卡编号,分类序号,答案词语\nstring,int,List<string>\n')
        f.write('\n'.join(level_rows) + '\n')
    words = {w for r in level_rows for w in r.split(',', 2)[2].split('|')}
    print(f'{len(stage_rows)} stages, {len(level_rows)} levels, {len(words)} words')


if __name__ == '__main__':
    main()
