// The windows of the menu "&Вид" as panels beside the scene: each opens and closes from its menu item,
// is a region named by its caption, and is told when the work it shows changes. The class colours are
// the desktop's, so that a class looks the same in every view.
"use strict";

const Panels = {
  // No contact grey, chamfer blue, one-point green, two-point orange, jamming reddish purple.
  ClassColors: [0x8c8c8c, 0x0072b2, 0x009e73, 0xe69f00, 0xcc79a7],
  OtherColor: 0x404040,
  SpareColor: 0xc8c8c8,
  TintWhitePercent: 60, // the share of white in a tint, light enough for dark points and text on it
  Listeners: {},        // core call name -> functions called after it
  Open: {},             // panel id -> its element while open
};

Panels.Css = function (value) {
  return "#" + (value >>> 0).toString(16).padStart(6, "0");
};

Panels.ClassColor = function (contactClass) {
  return contactClass >= 0 && contactClass < 5 ? Panels.ClassColors[contactClass] : Panels.OtherColor;
};

// The colour mixed with TintWhitePercent of white, as 0xRRGGBB.
Panels.ClassTint = function (contactClass) {
  const color = Panels.ClassColor(contactClass);
  const mix = (channel) => Math.trunc((channel * (100 - Panels.TintWhitePercent) + 255 * Panels.TintWhitePercent) / 100);
  return (mix((color >> 16) & 255) << 16) | (mix((color >> 8) & 255) << 8) | mix(color & 255);
};

// A vector of the core as an array, the vector freed.
Panels.Array = function (vector) {
  const values = new Array(vector.size());
  for (let i = 0; i < values.length; ++i) values[i] = vector.get(i);
  vector.delete();
  return values;
};

// Calls listener after every call of the core's function name, with its arguments and result.
Panels.After = function (name, listener) {
  (Panels.Listeners[name] = Panels.Listeners[name] || []).push(listener);
};

Panels.WatchCore = function (core) {
  for (const [name, listeners] of Object.entries(Panels.Listeners)) {
    const call = core[name];
    core[name] = function (...args) {
      const result = call.apply(this, args);
      for (const listener of listeners) listener(args, result);
      return result;
    };
  }
};

// The work the views show changed: the network, the set or the spreads.
Panels.OnWorkChange = function (listener) {
  for (const name of ["newNet", "learnPass", "openFile", "restoreWork", "addSample", "generate", "setSpreads",
    "generateWith", "deleteSamples", "relabelSamples", "undoSamples", "redoSamples"])
    Panels.After(name, listener);
};

// Opens the panel id with its caption, building its inside with build(element) the first time; a second
// call closes it. The panel's state is a preference.
Panels.Toggle = function (id, caption, build, shown) {
  if (Panels.Open[id]) {
    Panels.Close(id);
    return null;
  }
  const panel = document.createElement("section");
  panel.id = id;
  panel.className = "panel";
  panel.setAttribute("aria-label", caption);
  panel.innerHTML = `<header><h2>${caption}</h2><button class="panel-close" aria-label="Закрыть: ${caption}">×</button></header>`;
  panel.querySelector(".panel-close").addEventListener("click", () => Panels.Close(id));
  document.getElementById("ViewPanels").appendChild(panel);
  Panels.Open[id] = panel;
  build(panel);
  Panels.SavePref();
  if (shown) shown(panel);
  return panel;
};

Panels.Close = function (id) {
  const panel = Panels.Open[id];
  if (!panel) return;
  delete Panels.Open[id];
  panel.remove();
  Panels.SavePref();
};

Panels.SavePref = function () {
  if (typeof WorkStorage !== "undefined") WorkStorage.SetPref("Panels", Object.keys(Panels.Open));
};

Panels.Views = {}; // panel id -> the function that opens it, for the menu and for the panels restored

Panels.Register = function (id, menuItem, open) {
  Panels.Views[id] = open;
  const item = document.getElementById(menuItem);
  if (item) item.addEventListener("click", open);
};

{
  const start = GlemPage.Start;
  GlemPage.Start = async function () {
    const core = await start();
    Panels.WatchCore(core);
    const kept = typeof WorkStorage !== "undefined" && Array.isArray(WorkStorage.Prefs.Panels) ? WorkStorage.Prefs.Panels : [];
    for (const id of kept) if (Panels.Views[id] && !Panels.Open[id]) Panels.Views[id]();
    return core;
  };
}
