// The page's English under Node's own test runner: the table made from the desktop's catalogue holds every
// translated message as it stands, every entry is valid (English without Russian, the same places for
// values, one accelerator where the Russian has one), the page's own texts are few, used by the page and no
// second copy of the desktop's; and the translator puts phrases, values, signs and lists together.
"use strict";
const { test } = require("node:test");
const assert = require("node:assert/strict");
const fs = require("node:fs");
const os = require("node:os");
const path = require("node:path");
const vm = require("node:vm");
const { execFileSync } = require("node:child_process");

const root = path.resolve(__dirname, "../..");
const site = path.join(root, "web/site");
const catalogue = path.join(root, "app/translations/glem_en.ts");

// The table as the build makes it, made afresh into a folder of its own.
function MakeTable() {
  const folder = fs.mkdtempSync(path.join(os.tmpdir(), "glem-language-"));
  const output = path.join(folder, "language-en.js");
  execFileSync("cmake", [`-DTS=${catalogue}`, `-DPAGE=${path.join(site, "lang-page.json")}`, `-DOUTPUT=${output}`, "-P",
    path.join(root, "web/LanguageTable.cmake")]);
  const text = fs.readFileSync(output, "utf8");
  fs.rmSync(folder, { recursive: true });
  return text;
}

const tableScript = MakeTable();
const Table = vm.runInNewContext(tableScript + ";GlemLanguageTable");

// The translator with the table, in English unless told.
function LoadTranslator(code = "en") {
  const context = vm.createContext({});
  vm.runInContext(tableScript, context, { filename: "language-en.js" });
  vm.runInContext(fs.readFileSync(path.join(site, "language.js"), "utf8"), context, { filename: "language.js" });
  vm.runInContext(`GlemLanguage.Code = "${code}"`, context);
  return vm.runInContext("GlemLanguage", context);
}

const Cyrillic = /[\u0400-\u04ff]/;
const Places = (text) => [...new Set(text.match(/%\d/g) || [])].sort();
const Marks = (text) => (text.replace(/&&/g, "").match(/&/g) || []).length;
const Unescape = (text) => text.replace(/&lt;/g, "<").replace(/&gt;/g, ">").replace(/&quot;/g, '"').replace(/&apos;/g, "'")
  .replace(/&amp;/g, "&");

test("the table holds every translated message of the desktop's catalogue as it stands", () => {
  const ts = fs.readFileSync(catalogue, "utf8");
  let count = 0;
  for (const context of ts.split("<context>").slice(1)) {
    const name = /<name>([^<]*)<\/name>/.exec(context)[1];
    for (const [, source, translation] of context.matchAll(/<source>([^<]*)<\/source>\s*<translation>([^<]*)<\/translation>/g)) {
      const [ru, en] = [Unescape(source), Unescape(translation)];
      const held = Table.Desktop[ru] === en ? en : Table.Desktop[`${name}|${ru}`];
      assert.equal(held, en, `${name}: ${ru}`);
      ++count;
    }
  }
  assert.ok(count > 100, `only ${count} messages read from the catalogue`);
});

test("every entry is English with the Russian's places for values and its accelerator", () => {
  for (const [part, entries] of Object.entries(Table))
    for (const [source, translation] of Object.entries(entries)) {
      const where = `${part}: ${source}`;
      assert.doesNotMatch(translation, Cyrillic, where);
      assert.deepEqual(Places(translation), Places(source), where);
      assert.equal(Marks(translation), Marks(source), where);
      assert.ok(Marks(source) <= 1, where);
    }
});

test("the page's own texts are its own: used by the page, Russian, and none of them the desktop's", () => {
  const translator = LoadTranslator();
  translator.Build();
  const pageText = fs.readdirSync(site).filter((name) => /\.(js|html)$/.test(name) && name !== "language.js")
    .map((name) => fs.readFileSync(path.join(site, name), "utf8")).join("\n").replace(/\s+/g, " ");
  const desktop = new Set(Object.keys(Table.Desktop).flatMap((source) => [source, source.replace(/&(&?)/g, "$1")]));
  for (const source of Object.keys(Table.Page)) {
    assert.match(source, Cyrillic, source);
    assert.ok(!desktop.has(source) && !desktop.has(source.replace(/&(&?)/g, "$1")), `the desktop has "${source}" already`);
    // Each fixed part of the phrase stands in a script or the markup, an accelerator as an underlined letter.
    for (const piece of source.split(/%\d/).map((piece) => piece.trim()).filter((piece) => Cyrillic.test(piece)))
      assert.ok(pageText.includes(piece.replace(/&(.)/, "<u>$1</u>")), `the page does not use "${piece}"`);
  }
  assert.ok(Object.keys(Table.Page).length < Object.keys(Table.Desktop).length / 5, "the page's own table is not small");
});

test("the translator puts phrases, values, signs and lists together from the table", () => {
  const language = LoadTranslator();
  const cases = [
    ["&Файл", undefined, "&File"],
    ["Файл", undefined, "File"],
    ["Верно распознано: 95.0 % (19 из 20)", undefined, "Recognised correctly: 95.0 % (19 of 20)"],
    ["Обучающая выборка, примеров: 12000.", undefined, "Training set, samples: 12,000."],
    ["Примеров: 20. Нет контакта: 3, Фаска: 4, другие метки: 1", undefined, "Samples: 20. No contact: 3, Chamfer: 4, other labels: 1"],
    ["Проход 3 · шагов 12000 · 0.4 s · распознано 75.0 %", undefined, "Pass 3 · steps 12,000 · 0.4 s · recognised 75.0 %"],
    ["≠ Двухточка", undefined, "≠ Two-point"],
    ["0 Нет контакта", undefined, "0 No contact"],
    ["Слева фаска, Справа фаска", undefined, "Chamfer on the left, Chamfer on the right"],
    ["Заклинивание", undefined, "Jamming"],
    ["Заклинивание", "TLearnForm", "Peg jammed"],
    ["Ссылка на урок содержит то, что программа не принимает; это не применено: ссылка длиннее 2000 знаков.", undefined,
      "The lesson link holds what the program does not accept; it is not applied: the link is longer than 2,000 characters."],
    ["Нет контакта → Фаска: 3", undefined, "No contact → Chamfer: 3"],
    ["y = ±0,5 по знаку s", undefined, "y = ±0.5 by the sign of s"],
    ["Fx = 0.100", undefined, "Fx = 0.100"],
    ["Несуществующая фраза", undefined, null],
    ["Фаска, несуществующая фраза", undefined, null],
  ];
  for (const [russian, context, english] of cases) assert.equal(language.Lookup(russian, context), english, russian);
  // Blanks around a text stay; one that finds no English stays Russian and is noted.
  assert.equal(language.Text("  Режимы \n"), "  Modes \n");
  // A piece of a phrase keeps the blank the catalogue gives it.
  assert.equal(language.Text(" с"), " s");
  assert.equal(language.Text("Несуществующая фраза"), "Несуществующая фраза");
  assert.ok(language.Missing.has("Несуществующая фраза"));
  assert.equal(language.Format("Верно распознано: %1 % (%2 из %3)", "95.0", 19, 20), "Recognised correctly: 95.0 % (19 of 20)");
  // A long text is taken only as a whole, never searched for values.
  assert.equal(language.Lookup("Выборка пуста " + "а".repeat(500)), null);
});

test("numbers follow the language as the desktop writes them; Russian stays as the scripts wrote it", () => {
  const english = LoadTranslator("en"), russian = LoadTranslator("ru");
  assert.equal(english.Count(4000000), "4,000,000");
  assert.equal(russian.Count(4000000), "4\u00a0000\u00a0000");
  assert.equal(english.Number(0.5, 3), "0.500");
  assert.equal(russian.Number(0.5, 3), "0,500");
  assert.equal(russian.Text("Режимы"), "Режимы");
  assert.equal(russian.Format("Верно распознано: %1 % (%2 из %3)", "95,0", 19, 20), "Верно распознано: 95,0 % (19 из 20)");
});
