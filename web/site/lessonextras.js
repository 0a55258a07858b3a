// More of a lesson in a link, beside the spreads, the network and the generation's length: the jog speed
// (one of the speeds "Скорость движения" offers), the training parameters (activation kind, sigmoid gain,
// learning rate, momentum, tolerance, as the network library checks them) and the language. Every part of
// a link that is no known setting, or whose value is refused, is named in a message; nothing of it is set.
// A network with unsaved training is replaced by the lesson's only after the save question.
// "Ссылка на урок" then gives these too.
"use strict";

const LessonExtras = {
  Training: ["activation", "gain", "rate", "momentum", "tolerance"], // in the order of the core's five
  Languages: ["ru", "en"],
  MaxLength: 2000,   // a longer query is refused as a whole
};

// A decimal number written plainly, as a teacher types it: digits, a point, an exponent.
LessonExtras.Decimal = function (text) {
  return /^\d{1,12}(\.\d{1,20})?([eE]-?\d{1,2})?$/.test(text) ? Number(text) : null;
};

// The query's parts: { Extras: settings this module sets, Refused: the parts named in the message }.
LessonExtras.Parse = function (query) {
  const text = query.replace(/^\?/, "");
  const extras = {}, refused = [];
  if (!text) return { Extras: extras, Refused: refused };
  if (text.length > LessonExtras.MaxLength) return { Extras: extras, Refused: [`ссылка длиннее ${LessonExtras.MaxLength} знаков`] };
  const own = Lesson.Parse(query);
  const seen = new Set();
  for (const part of text.split("&")) {
    const at = part.indexOf("=");
    const name = at < 0 ? part : part.slice(0, at);
    let value = at < 0 ? null : part.slice(at + 1);
    try {
      value = value === null ? null : decodeURIComponent(value.replace(/\+/g, " "));
    } catch (error) {
      value = null;
    }
    const shown = part.length > 40 ? part.slice(0, 40) + "…" : part;
    let taken = false;
    if (value !== null && !seen.has(name)) {
      if (name in Lesson.Ranges) taken = own[name] !== undefined && (name === "hidden" || /^\d{1,10}$/.test(value));
      else if (name === "speed") taken = /^\d{1,4}$/.test(value) && JogSpeed.Speeds.includes(Number(value));
      else if (LessonExtras.Training.includes(name)) taken = LessonExtras.Decimal(value) !== null;
      else if (name === "lang") taken = LessonExtras.Languages.includes(value);
    }
    seen.add(name);
    if (!taken) refused.push(shown);
    else if (!(name in Lesson.Ranges)) extras[name] = name === "lang" ? value : Number(value);
  }
  return { Extras: extras, Refused: refused };
};

// Sets the speed and the training parameters; the five go in together, after the library's check, or not
// at all. Gives the parts refused.
LessonExtras.Apply = function (extras, refused) {
  const core = GlemPage.Core;
  if (extras.speed !== undefined) JogSpeed.Set(extras.speed, true);
  if (extras.lang !== undefined && typeof GlemLanguage !== "undefined") GlemLanguage.Set(extras.lang, true);
  const given = LessonExtras.Training.filter((name) => extras[name] !== undefined);
  if (given.length) {
    const now = core.getTrainingParams();
    const params = LessonExtras.Training.map((name, i) => (extras[name] !== undefined ? extras[name] : now.get(i)));
    now.delete();
    if (core.setTrainingParams(...params) !== 0) refused.push(given.map((name) => `${name}=${extras[name]}`).join("&"));
  }
  return refused;
};

// The lesson's network of hidden neurons, after the question about the trained one; Cancel keeps it.
LessonExtras.ReplaceNet = async function (hidden) {
  if (!(await SaveQuestions.BeforeReplacing(true, false))) return;
  if (Lesson.NewNet(hidden) !== 0) return;
  Evaluation.Refresh();
  DecisionMap.Refresh();
  Storage.Changed();
};

// The current speed and training parameters as a link's parts.
LessonExtras.Current = function () {
  const now = GlemPage.Core.getTrainingParams();
  // Seven digits give back the same single-precision value, as short as a teacher would write it.
  const text = (value) => String(Number(value.toPrecision(7)));
  const parts = [`speed=${JogSpeed.StepsPerSecond}`, ...LessonExtras.Training.map((name, i) => `${name}=${text(now.get(i))}`),
    `lang=${typeof GlemLanguage !== "undefined" ? GlemLanguage.Code : "ru"}`];
  now.delete();
  return parts.join("&");
};

{
  const apply = Lesson.Apply;
  Lesson.Apply = function () {
    const { Extras, Refused } = LessonExtras.Parse(location.search);
    // A network trained since it was saved is not replaced without the question "Сохранить нейросеть?".
    const hidden = Lesson.Parse(location.search).hidden;
    const asked = hidden !== undefined && GlemPage.Core.workModified(0) && String(hidden).replace(/\s/g, "") !== String(Lesson.HiddenSizes());
    if (asked) {
      const query = new URLSearchParams(location.search);
      query.delete("hidden");
      history.replaceState(null, "", location.pathname + (query.toString() ? "?" + query : "") + location.hash);
      LessonExtras.ReplaceNet(hidden);
    }
    const lesson = apply();
    const refused = LessonExtras.Apply(Extras, Refused);
    if (refused.length)
      Dialogs.Message(`Ссылка на урок содержит то, что программа не принимает; это не применено: ${refused.join(", ")}.`);
    return Object.assign(lesson, Extras);
  };
  const address = Lesson.Address;
  Lesson.Address = function (base, lesson) {
    const link = address(base, lesson);
    return typeof GlemPage !== "undefined" && GlemPage.Core ? link + "&" + LessonExtras.Current() : link;
  };
}
