// A lesson in a link: the page's address may carry, after "#", the settings of a lesson (the sensor's
// spreads, the jog speed, the training parameters, the hidden neurons, the generation size, the language),
// so that a teacher hands out one link and opening it sets them. "Ссылка на урок" in "&Настройки" gives the
// link of the current ones. A link never carries a file's contents and never runs anything: each value is
// checked against its own pattern and range, and whatever is not a known setting with a valid value is
// refused with a message that names it.
"use strict";

const LessonLink = {
  GenerationSize: 1000, // the length that "Генерировать новую выборку" proposes
  Language: "ru",
  MaxLength: 1000,      // a longer fragment is refused as a whole
};

const LessonWhole = (low, high) => (text) => (/^\d{1,10}$/.test(text) && Number(text) >= low && Number(text) <= high ? Number(text) : null);
const LessonDecimal = (low, high) => (text) => {
  if (!/^\d{1,10}(\.\d{1,10})?([eE]-?\d{1,2})?$/.test(text)) return null;
  const value = Number(text);
  return Number.isFinite(value) && value >= low && value <= high ? value : null;
};

// Each setting: how its text is read (null for a refused value).
LessonLink.Settings = {
  fx: LessonWhole(0, 2147483647), fz: LessonWhole(0, 2147483647), my: LessonWhole(0, 2147483647),
  speed: (text) => { const value = LessonWhole(1, 1000)(text); return value !== null && JogSpeed.Speeds.includes(value) ? value : null; },
  activation: LessonWhole(0, 3), gain: LessonDecimal(1e-6, 1000), rate: LessonDecimal(0, 1000), momentum: LessonDecimal(0, 0.999999),
  tolerance: LessonDecimal(0, 1000), hidden: LessonWhole(1, 100000), count: LessonWhole(1, 1000000),
  lang: (text) => (text === "ru" || text === "en" ? text : null),
};

// The settings of a fragment and the parts refused: { Values, Refused }.
LessonLink.Parse = function (fragment) {
  const values = {}, refused = [];
  const text = fragment.replace(/^#/, "");
  if (!text) return { Values: values, Refused: refused };
  if (text.length > LessonLink.MaxLength) return { Values: values, Refused: ["ссылка длиннее " + LessonLink.MaxLength + " знаков"] };
  for (const part of text.split("&")) {
    const at = part.indexOf("=");
    const name = at < 0 ? part : part.slice(0, at);
    let raw = at < 0 ? "" : part.slice(at + 1);
    try { raw = decodeURIComponent(raw); } catch (error) { raw = null; }
    const read = Object.prototype.hasOwnProperty.call(LessonLink.Settings, name) ? LessonLink.Settings[name] : null;
    const value = read && raw !== null ? read(raw) : null;
    if (value === null || name in values) refused.push(part.length > 40 ? part.slice(0, 40) + "…" : part);
    else values[name] = value;
  }
  return { Values: values, Refused: refused };
};

// Sets what the link gives; the spreads and the training parameters only when all of their group are valid
// together. Gives the refused parts.
LessonLink.Apply = async function (values, refused) {
  const core = GlemPage.Core;
  if ("fx" in values || "fz" in values || "my" in values) {
    const now = Panels.Array(core.getSpreads());
    core.setSpreads(values.fx ?? now[0], values.fz ?? now[1], values.my ?? now[2]);
  }
  if ("speed" in values) JogSpeed.Set(values.speed, true);
  const names = ["activation", "gain", "rate", "momentum", "tolerance"];
  if (names.some((name) => name in values)) {
    const now = Panels.Array(core.getTrainingParams());
    const params = names.map((name, i) => (name in values ? values[name] : now[i]));
    if (core.setTrainingParams(...params) !== 0) refused.push(names.filter((name) => name in values).map((name) => `${name}=${values[name]}`).join("&"));
  }
  if ("count" in values) LessonLink.GenerationSize = values.count;
  if ("lang" in values) LessonLink.Language = values.lang;
  if ("hidden" in values && values.hidden !== core.hiddenCount()) {
    if (await SaveQuestions.BeforeReplacing(true, false)) {
      if (core.newNet(values.hidden) !== 0) refused.push(`hidden=${values.hidden}`);
    }
  }
  return refused;
};

// The link of the current settings, on the page's own address.
LessonLink.Current = function () {
  const core = GlemPage.Core;
  const spreads = Panels.Array(core.getSpreads());
  const params = Panels.Array(core.getTrainingParams());
  const parts = [`fx=${spreads[0]}`, `fz=${spreads[1]}`, `my=${spreads[2]}`, `speed=${JogSpeed.StepsPerSecond}`,
    `activation=${params[0]}`, `gain=${params[1]}`, `rate=${params[2]}`, `momentum=${params[3]}`, `tolerance=${params[4]}`,
    `count=${LessonLink.GenerationSize}`, `lang=${LessonLink.Language}`];
  const hidden = core.hiddenCount();
  if (hidden > 0) parts.splice(9, 0, `hidden=${hidden}`);
  return location.href.replace(/#.*$/, "") + "#" + parts.join("&");
};

LessonLink.CopyItemClick = function () {
  const link = LessonLink.Current();
  if (navigator.clipboard && window.isSecureContext) navigator.clipboard.writeText(link).catch(() => null);
  return Dialogs.Run("Ссылка на урок",
    `<label>Ссылка задаёт разбросы, скорость, параметры обучения, размер сети и выборки:
     <input id="LessonLinkEdit" readonly size="60" value="${Dialogs.Escape(link)}"></label>
     <div class="buttons"><button value="ok">OK</button></div>`, () => true);
};

// Applies the address's fragment, then takes it off the address, so that a reload keeps the work as it
// became rather than setting the lesson again.
LessonLink.FromAddress = async function () {
  if (!location.hash) return;
  const { Values, Refused } = LessonLink.Parse(location.hash);
  history.replaceState(null, "", location.href.replace(/#.*$/, ""));
  const refused = await LessonLink.Apply(Values, Refused);
  if (refused.length)
    Dialogs.Message(`Ссылка на урок содержит то, что программа не принимает, и это не применено: ${refused.join(", ")}.`);
};

{
  const start = GlemPage.Start;
  GlemPage.Start = async function () {
    const core = await start();
    const item = document.getElementById("LessonLinkItem");
    if (item) item.addEventListener("click", LessonLink.CopyItemClick);
    LessonLink.FromAddress();
    return core;
  };
}
