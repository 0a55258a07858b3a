// A lesson in a link: the settings of a lesson in the page's address, "?fx=10&fz=10&my=10&hidden=20&elements=500",
// the sensor's spreads in percent, the hidden neurons of the network the page starts with and the length that
// the generation dialog proposes. Opening such a link sets them; a link never carries a file or runs anything,
// and a value that is not a whole number in its range is left out.
"use strict";

const Lesson = {
  // name: [lowest, highest]
  Ranges: { fx: [0, 2147483647], fz: [0, 2147483647], my: [0, 2147483647], hidden: [1, 1000000], elements: [1, 2147483647] },
  ElementCount: 1000, // what the generation dialog proposes
};

// The lesson's settings in an address's query, each a number within its range.
Lesson.Parse = function (query) {
  const parameters = new URLSearchParams(query);
  const lesson = {};
  for (const [name, [lowest, highest]] of Object.entries(Lesson.Ranges)) {
    const text = parameters.get(name);
    if (name === "hidden" && text !== null && Lesson.CoreReadsSizes()) {
      // A list of hidden sizes, "8,8" for a 3-8-8-6 network, as the core reads it.
      if (text.length <= Lesson.MaxSizesLength && GlemPage.Core.checkHiddenSizes(text) === 0)
        lesson.hidden = text.includes(",") ? text : Number(text);
      continue;
    }
    if (text === null || !/^\d{1,10}$/.test(text)) continue;
    const value = Number(text);
    if (value >= lowest && value <= highest) lesson[name] = value;
  }
  return lesson;
};

// The longest list of hidden sizes a link may carry.
Lesson.MaxSizesLength = 200;

// True once the core is there to read a list of hidden sizes.
Lesson.CoreReadsSizes = function () {
  return typeof GlemPage !== "undefined" && Boolean(GlemPage.Core) && typeof GlemPage.Core.checkHiddenSizes === "function";
};

// A new network of the lesson's hidden neurons, a number or a list of sizes: the core's result.
Lesson.NewNet = function (hidden) {
  return typeof hidden === "string" ? GlemPage.Core.newNetLayers(hidden) : GlemPage.Core.newNet(hidden);
};

// The current network's hidden sizes as a link writes them: a number for one layer, "8,8" for more.
Lesson.HiddenSizes = function () {
  const core = GlemPage.Core;
  const text = typeof core.hiddenSizesText === "function" ? core.hiddenSizesText() : String(core.hiddenCount());
  if (!text) return undefined; // a network without a hidden layer has none to hand out
  return text.includes(",") ? text : Number(text);
};

// The address of the page with the given settings.
Lesson.Address = function (base, lesson) {
  const parameters = new URLSearchParams();
  for (const name of Object.keys(Lesson.Ranges)) if (lesson[name] !== undefined) parameters.set(name, String(lesson[name]));
  // The commas of a list of sizes stay as the teacher reads them.
  return base + "?" + parameters.toString().replace(/%2C/g, ",");
};

// Sets what the page's address holds, after the stored work has come back.
Lesson.Apply = function () {
  const lesson = Lesson.Parse(location.search);
  const core = GlemPage.Core;
  if (lesson.fx !== undefined || lesson.fz !== undefined || lesson.my !== undefined) {
    const now = core.getSpreads();
    core.setSpreads(lesson.fx ?? now.get(0), lesson.fz ?? now.get(1), lesson.my ?? now.get(2));
    now.delete();
  }
  if (lesson.hidden !== undefined) Lesson.NewNet(lesson.hidden);
  if (lesson.elements !== undefined) Lesson.ElementCount = lesson.elements;
  // Once set, the lesson leaves the address, so that a reload finds the work done since, not the lesson anew.
  if (location.search && history.replaceState) history.replaceState(null, "", location.pathname + location.hash);
  return lesson;
};

// The current settings as a link, copied for the teacher to hand out.
Lesson.Copy = async function () {
  const core = GlemPage.Core;
  const spreads = core.getSpreads();
  const lesson = { fx: spreads.get(0), fz: spreads.get(1), my: spreads.get(2), hidden: Lesson.HiddenSizes(), elements: Lesson.ElementCount };
  spreads.delete();
  const address = Lesson.Address(location.href.split(/[?#]/)[0], lesson);
  try {
    await navigator.clipboard.writeText(address);
    MainForm.Status("Ссылка на урок скопирована: " + address);
  } catch (error) {
    MainForm.Status("Ссылка на урок: " + address);
  }
  return address;
};
