// The words the content uses: the main mode's level table and the challenge word lists, read as the game
// reads them.

import fs from 'node:fs';
import path from 'node:path';

// Each record row of a table as an object keyed by the column names of line 1: three header lines, commas
// between cells, a cell in double quotes may hold commas and line breaks ("" is one quote inside it).
export function tableRows(text) {
    const rows = [];
    let cells = [], cell = '', quoted = false, line = 1;
    for (let i = 0; i <= text.length; ++i) {
        const c = text[i];
        if (quoted) {
            if (c === '"' && text[i + 1] === '"') { cell += '"'; ++i; }
            else if (c === '"') quoted = false;
            else if (c !== undefined) cell += c;
            continue;
        }
        if (c === '"' && cell === '') quoted = true;
        else if (c === ',') { cells.push(cell); cell = ''; }
        else if (c === '\n' || c === '\r' || c === undefined) {
            if (c === '\r' && text[i + 1] === '\n') ++i;
            cells.push(cell);
            if (line === 1) rows.header = cells;
            else if (line > 3 && cells.some((x) => x !== '')) rows.push(cells);
            cells = []; cell = ''; ++line;
        } else cell += c;
    }
    const columns = rows.header ?? [];
    return rows.map((cells) => Object.fromEntries(columns.map((name, i) => [name, cells[i] ?? ''])));
}

const read = (assets, name) => fs.readFileSync(path.join(assets, name), 'utf8').replace(/^\uFEFF/, '');

// { all, mainMode }: maps of each word to the names of the groups or categories it is used in.
export function contentWords(assets) {
    const groups = new Map();  // stage id -> its group names
    for (const stage of tableRows(read(assets, 'Config/stage.csv'))) groups.set(stage.id, stage.category.split('|'));
    const mainMode = new Map(), all = new Map();
    const add = (map, word, category) => {
        if (!map.has(word)) map.set(word, new Set());
        map.get(word).add(category);
    };
    for (const level of tableRows(read(assets, 'Config/level.csv'))) {
        const category = groups.get(level.id.split('_')[0])?.[Number(level.catagory_index)] ?? '';
        for (const word of level.words.split('|'))
            if (word) { add(mainMode, word, category); add(all, word, category); }
    }
    for (const line of read(assets, 'category_words_all.txt').split(/\r\n|\r|\n/)) {
        const colon = line.indexOf(':');
        if (colon < 0) continue;
        const category = line.slice(0, colon);
        for (const word of line.slice(colon + 1).split(':')[0].split(',')) if (word) add(all, word, category);
    }
    return { all, mainMode };
}
