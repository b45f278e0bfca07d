"""Shared helpers of the content authoring scripts: the shipped tables, jieba's ranks, the lexicon."""
import csv
import glob
import os

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
JIEBA = '/usr/lib/python3/dist-packages/jieba/dict.txt'
FRISO = '/usr/share/friso/dict/UTF-8'


def jieba_ranks():
    entries = [line.split() for line in open(JIEBA, encoding='utf-8') if line.strip()]
    entries.sort(key=lambda p: -int(p[1]))  # stable: equal counts keep the file's order, as the C++ tool does
    ranks = {}
    for i, p in enumerate(entries):
        ranks.setdefault(p[0], i + 1)
    return ranks


def lexicon():
    words = set()
    for f in glob.glob(FRISO + '/*.lex'):
        for line in open(f, encoding='utf-8', errors='ignore'):
            w = line.strip().split('/')[0]
            if w:
                words.add(w)
    allowed = {}
    for f in glob.glob(ROOT + '/tools/allow/*.tsv'):
        for line in open(f, encoding='utf-8'):
            if line.strip() and not line.startswith('#') and '\t' in line:
                w, k = line.rstrip('\n').split('\t')
                allowed[w.strip()] = k.strip()
    return words, allowed


def synonym_sets():
    sets = {}
    for n, line in enumerate(open(ROOT + '/tools/synonyms.txt', encoding='utf-8')):
        ws = line.split()
        if ws and not ws[0].startswith('#'):
            for w in ws:
                sets[w] = n
    return sets


def shipped_groups():
    """(stage, group) -> (name, words in level order) of the shipped level table."""
    stages = list(csv.reader(open(ROOT + '/assets/Config/stage.csv', encoding='utf-8-sig')))[3:]
    names = {int(r[0]): r[4].split('|') for r in stages}
    groups = {}
    for r in list(csv.reader(open(ROOT + '/assets/Config/level.csv', encoding='utf-8-sig')))[3:]:
        s, g = int(r[0].split('_')[0]), int(r[1])
        groups.setdefault((s, g), (names[s][g], []))[1].extend(r[2].split('|'))
    return groups


def categories():
    cats = {}
    for line in open(ROOT + '/assets/category_words_all.txt', encoding='utf-8-sig').read().splitlines():
        if ':' in line:
            n, w = line.split(':')[:2]
            cats[n] = w.split(',')
    return cats
