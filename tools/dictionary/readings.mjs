// Choosing among CC-CEDICT's readings of a word, and cleaning its glosses for the word card.

import { toToneMarks } from './tone-marks.mjs';

// Groups and categories whose words are names (places, films, people, festivals): there a capitalised
// CC-CEDICT entry (开封 Kai1 feng1, the city) wins over a common word of the same characters.
const kNameCategories = new Set([
    '国家', '中国城市', '世界城市', '山川名胜', '名胜', '电影', '诗人', '三国演义', '天文', '节日节气', '节日',
    '传统文化',
]);

// pinyin-pro's reading in CC-CEDICT's notation ("yi1 qiu1 zhi1 mo4"). Without tone sandhi: CC-CEDICT,
// like most dictionaries, writes 一 and 不 in their own tones (一定 yi1 ding4), and so does the asset.
export function pinyinProReading(pinyinPro, word) {
    return pinyinPro(word, { toneType: 'num', toneSandhi: false, type: 'array', v: true })
        .map((s) => s.replace(/0$/, '5').replace(/v/g, 'u:'))
        .join(' ');
}

// A reference to another entry, "繁|简[pin1 yin1]" or "简[pin1]".
const kReference = /(?:[^\s|[\]()/,;]+\|)?([^\s|[\]()/,;]+)\[([^\]]+)\]/gu;
// Glosses that say how else the word is written or said, or where to look, not what it means.
const kNotAMeaning =
    /^(?:(?:old |archaic |erhua |Japanese )?variant of |also pr\.|Taiwan pr\.|also written |see (?:also )?|CL:|used in )/i;

// The glosses that give a meaning, references written "简 (pīn yīn)".
export function cleanGlosses(english) {
    return english
        .map((g) => g.replace(/\t/g, ' ').trim())
        .filter((g) => g !== '' && !kNotAMeaning.test(g))
        .map((g) => g.replace(kReference, (_, simplified, numbered) => `${simplified} (${toToneMarks(numbered)})`));
}

// The entries an entry points at: what it is a variant of, and what its "see …" glosses name.
function referredEntries(entry, lookUp) {
    const targets = [...entry.variant_of];
    for (const gloss of entry.english) {
        const see = /^see (?:also )?(?:[^\s|[]+\|)?([^\s|[]+)\[([^\]]+)\]/.exec(gloss);
        if (see) targets.push({ simplified: see[1], pinyin: see[2] });
    }
    return targets.flatMap((t) => lookUp(t.simplified).filter((e) => e.simplified === t.simplified && e.pinyin === t.pinyin));
}

// The meanings of an entry; one that only points elsewhere ("see 开封市[Kai1 feng1 Shi4]", "erhua variant
// of 花[hua1]") takes the meanings of what it points at.
export function meaningsOf(entry, lookUp) {
    const own = cleanGlosses(entry.english);
    return own.length > 0 ? own : referredEntries(entry, lookUp).flatMap((e) => cleanGlosses(e.english));
}

const syllables = (numbered) => numbered.toLowerCase().split(/\s+/).filter(Boolean);
const sameSound = (a, b) => syllables(a).join(' ') === syllables(b).join(' ');

function agreement(entryPinyin, proReading) {
    if (sameSound(entryPinyin, proReading)) return 3;
    const letters = (s) => syllables(s).map((x) => x.replace(/[1-5]$/, '')).join(' ');
    return letters(entryPinyin) === letters(proReading) ? 1 : 0;
}

// The word's reading, { pinyin (numbered), meanings }, or undefined when CC-CEDICT has no entry for it.
// Among several entries it takes the common one: a common word, or a name in the name categories; the
// one pinyin-pro agrees with; one with a classifier (东西 dong1 xi5 "thing" over dong1 xi1 "east and
// west"); the first listed on a tie. A word ending in 儿 takes its erhua reading where CC-CEDICT has one
// (花儿 hua1 r5 "flower", not hua1 er2, a kind of folk song). The other entries that sound the same add
// their meanings after the chosen one's (汉堡: hamburger, and Hamburg).
export function readingOf(word, categories, proReading, lookUp) {
    const names = [...categories].some((c) => kNameCategories.has(c));
    const entries = lookUp(word).filter((e) => e.simplified === word);
    let best, bestScore = -Infinity;
    for (const entry of entries) {
        const meanings = meaningsOf(entry, lookUp);
        const capitalised = entry.pinyin !== entry.pinyin.toLowerCase();
        let score = agreement(entry.pinyin, proReading);
        if (meanings.length > 0) score += 1;
        if (entry.classifiers.length > 0) score += 3;
        if (entry.is_variant) score -= 2;
        if (capitalised === names) score += 4;
        if (word.endsWith('儿') && /\br5$/.test(entry.pinyin)) score += 10;
        if (score > bestScore) { best = entry; bestScore = score; }
    }
    if (!best) return undefined;
    const meanings = [];
    for (const entry of [best, ...entries.filter((e) => e !== best && sameSound(e.pinyin, best.pinyin))])
        for (const meaning of meaningsOf(entry, lookUp)) if (!meanings.includes(meaning)) meanings.push(meaning);
    return { pinyin: best.pinyin, meanings };
}
