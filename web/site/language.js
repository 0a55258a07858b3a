// The page's language, "Язык / Language": Russian, as the program was written, or English from the desktop's
// catalogue and the page's own few texts (GlemLanguageTable, made when the page is built). The choice takes
// effect at once, is kept in the browser beside the other preferences, and a lesson's link may set it
// ("lang=en"). The page's scripts keep writing Russian; the translator turns every text the page shows into
// English as it appears: the markup, the panels and dialogs built later, and their accessible names.
"use strict";

const GlemLanguage = {
  Code: "ru",
  Codes: ["ru", "en"],
  Key: "glem.language",
  Attributes: ["aria-label", "aria-valuetext", "title", "placeholder", "alt"],
  Missing: new Set(), // Russian texts that found no English, for the tests; the first MissingKept of them
  MissingKept: 100,
  Texts: new WeakMap(), // text node -> { Original, Shown }
  Names: new WeakMap(), // element -> { attribute: { Original, Shown } }
  Observer: null,
  Table: null, // built on first use from GlemLanguageTable
  LongestComposed: 2000, // characters of a text that may be a phrase with values in it
};

// Russian letters, and the sign "№" that English writes "No.".
GlemLanguage.HasCyrillic = (text) => /[\u0400-\u04ff\u2116]/.test(text);

// The text without Qt's accelerator marks: "&&" is an ampersand, "&x" the letter x.
GlemLanguage.WithoutMarks = (text) => text.replace(/&(&?)/g, "$1");

GlemLanguage.Build = function () {
  const exact = new Map(), withoutMarks = new Map(), contexts = new Map(), templates = [];
  const add = (source, translation) => {
    const named = /^([A-Za-z]\w*)\|([\s\S]*)$/.exec(source);
    if (named) {
      if (!contexts.has(named[1])) contexts.set(named[1], new Map());
      contexts.get(named[1]).set(named[2], translation);
      return;
    }
    if (exact.has(source)) return;
    exact.set(source, translation);
    const plain = GlemLanguage.WithoutMarks(source);
    if (plain !== source && !withoutMarks.has(plain)) withoutMarks.set(plain, GlemLanguage.WithoutMarks(translation));
    if (/%\d/.test(source) && GlemLanguage.HasCyrillic(source)) {
      const order = [];
      const pattern = plain.trim().split(/(%\d)/).map((part) => {
        if (/^%\d$/.test(part)) {
          if (order.includes(part)) return `\\${order.indexOf(part) + 1}`;
          order.push(part);
          return "([\\s\\S]+?)";
        }
        return part.replace(/[.*+?^${}()|[\]\\]/g, "\\$&");
      }).join("");
      templates.push({ Pattern: new RegExp(`^${pattern}$`), Order: order, Translation: GlemLanguage.WithoutMarks(translation).trim(),
        Parts: plain.trim().split(/%\d/).filter((part) => part), Weight: plain.replace(/%\d/g, "").length });
    }
  };
  const table = typeof GlemLanguageTable === "object" ? GlemLanguageTable : { Desktop: {}, Page: {} };
  for (const part of [table.Desktop, table.Page])
    for (const [source, translation] of Object.entries(part)) add(source, translation);
  // The longest fixed text first: "Проход %1: %2 — обучение закончено" before "Проход %1: %2".
  templates.sort((a, b) => b.Weight - a.Weight);
  const contextTexts = new Set([...contexts.values()].flatMap((texts) => [...texts.keys()]));
  GlemLanguage.Table = { Exact: exact, WithoutMarks: withoutMarks, Contexts: contexts, ContextTexts: contextTexts, Templates: templates };
  return GlemLanguage.Table;
};

// A whole number as the language writes it: "4 000 000" in Russian, "4,000,000" in English.
GlemLanguage.Count = function (value) {
  return Number(value).toLocaleString(GlemLanguage.Code === "en" ? "en-GB" : "ru-RU", { maximumFractionDigits: 0 });
};

// A number with decimals as the language writes it: a decimal comma in Russian, a point in English.
GlemLanguage.Number = function (value, decimals) {
  const text = Number(value).toFixed(decimals);
  return GlemLanguage.Code === "en" ? text : text.replace(".", ",");
};

// The English of one Russian text without its surrounding blanks, or null when there is none. A text made
// of a known phrase and numbers, signs or a list of known phrases is put together from their English.
GlemLanguage.Lookup = function (text, context, depth = 0) {
  if (!GlemLanguage.HasCyrillic(text)) return text;
  const table = GlemLanguage.Table || GlemLanguage.Build();
  // The window is asked for only by the few texts that two windows say differently.
  if (context && table.ContextTexts.has(text)) {
    const name = typeof context === "function" ? context() : context;
    if (table.Contexts.has(name) && table.Contexts.get(name).has(text)) return table.Contexts.get(name).get(text);
  }
  if (table.Exact.has(text)) return table.Exact.get(text);
  if (table.WithoutMarks.has(text)) return table.WithoutMarks.get(text);
  if (depth > 3) return null;
  // A long text is no phrase with values in it; its regular expressions would take too long.
  for (const template of text.length <= GlemLanguage.LongestComposed ? table.Templates : []) {
    if (!template.Parts.every((part) => text.includes(part))) continue;
    const match = template.Pattern.exec(text);
    if (!match) continue;
    const values = match.slice(1).map((value) => {
      if (/^\d{4,}$/.test(value)) return Number(value).toLocaleString("en-GB");
      const english = GlemLanguage.Lookup(value.trim(), context, depth + 1);
      return english === null ? value : value.replace(value.trim(), () => english);
    });
    return template.Translation.replace(/%(\d)/g, (whole, n) => {
      const at = template.Order.indexOf("%" + n);
      return at < 0 ? whole : values[at];
    });
  }
  // Signs and numbers around a phrase: "≠ Фаска", "Нет контакта: 12", "0 Нет контакта".
  const edges = /^([^\p{L}]*)(\p{L}[\s\S]*?\p{L}|\p{L})([^\p{L}]*)$/u.exec(text);
  if (edges && (edges[1] || edges[3])) {
    const english = GlemLanguage.Lookup(edges[2], context, depth + 1);
    if (english !== null) return edges[1] + english + edges[3];
  }
  // Phrases one after the other: "Слева фаска, Справа фаска", "Нет контакта → Фаска: 3".
  const parts = text.split(/(, | → | · |; | = )/);
  if (parts.length > 1) {
    const english = parts.map((part, i) => (i % 2 ? part : GlemLanguage.Lookup(part, context, depth + 1)));
    if (english.every((part) => part !== null)) return english.join("");
  }
  return null;
};

// The text a script shows, in the page's language; blanks around it stay.
GlemLanguage.Text = function (text, context) {
  if (GlemLanguage.Code !== "en") return text;
  // A piece of a phrase with its blanks (" с") first, then the text without them.
  const table = GlemLanguage.Table || GlemLanguage.Build();
  if (table.Exact.has(text) && !table.ContextTexts.has(text)) return table.Exact.get(text);
  const core = text.trim();
  // Markup breaks a long phrase over lines, which the page shows as single blanks.
  let english = GlemLanguage.Lookup(core, context);
  if (english === null && /\s\s|\n/.test(core)) english = GlemLanguage.Lookup(core.replace(/\s+/g, " "), context);
  if (english === null) {
    if (GlemLanguage.Missing.size < GlemLanguage.MissingKept) GlemLanguage.Missing.add(core);
    return text;
  }
  return text.replace(core, () => english);
};

// The text with %1, %2, ... replaced by the values after the phrase is in the page's language.
GlemLanguage.Format = function (text, ...values) {
  return GlemLanguage.Text(text).replace(/%(\d)/g, (whole, n) => (values[n - 1] !== undefined ? String(values[n - 1]) : whole));
};

// The window a text belongs to, where two windows of the desktop say it differently: a function, called only
// for those texts.
GlemLanguage.ContextOf = function (node) {
  return () => {
    const element = node.nodeType === Node.ELEMENT_NODE ? node : node.parentElement;
    const holder = element && element.closest("[data-language-context]");
    return holder ? holder.dataset.languageContext : undefined;
  };
};

// Nothing in a script, a style or a part marked translate="no" (the language menu names itself in both).
GlemLanguage.Skipped = function (element) {
  return !element || element.closest("script, style, template, [translate=no]") !== null;
};

GlemLanguage.SetText = function (node, original, shown) {
  GlemLanguage.Texts.set(node, { Original: original, Shown: shown });
  if (node.nodeValue !== shown) node.nodeValue = shown;
};

// An underlined letter: "<u>Ф</u>айл" is the catalogue's "&Файл", whose English "&File" is underlined alike.
GlemLanguage.TranslateMarked = function (mark) {
  if (GlemLanguage.Skipped(mark) || mark.childNodes.length !== 1 || mark.firstChild.nodeType !== Node.TEXT_NODE) return;
  const letter = mark.firstChild;
  const isText = (node) => node && node.nodeType === Node.TEXT_NODE;
  const before = isText(mark.previousSibling) ? mark.previousSibling : null;
  const after = isText(mark.nextSibling) ? mark.nextSibling : null;
  const nodes = [before, letter, after];
  const known = nodes.map((node) => node && GlemLanguage.Texts.get(node));
  if (nodes.every((node, i) => !node || (known[i] && known[i].Shown === node.nodeValue))) return; // done already
  const pieces = nodes.map((node) => (node ? node.nodeValue : ""));
  const whole = pieces[0] + "&" + pieces[1] + pieces[2];
  const lead = /^\s*/.exec(whole)[0], trail = /\s*$/.exec(whole)[0];
  const english = GlemLanguage.Lookup(whole.trim(), GlemLanguage.ContextOf(mark));
  if (english === null || !GlemLanguage.HasCyrillic(whole)) return;
  const at = english.search(/&[^&]/);
  const shown = at < 0 ? [english, "", ""] : [english.slice(0, at), english[at + 1], english.slice(at + 2)];
  shown[0] = lead + shown[0];
  shown[2] += trail;
  if (!before && shown[0]) nodes[0] = mark.parentNode.insertBefore(document.createTextNode(""), mark);
  if (!after && shown[2]) nodes[2] = mark.parentNode.insertBefore(document.createTextNode(""), mark.nextSibling);
  nodes.forEach((node, i) => { if (node) GlemLanguage.SetText(node, pieces[i], GlemLanguage.WithoutMarks(shown[i])); });
  // The control a label's letter reaches takes that letter as its access key.
  const label = mark.closest("label");
  const control = label && label.control;
  if (control && shown[1] && control.getAttribute("accesskey") === pieces[1].toLowerCase()) {
    const names = GlemLanguage.Names.get(control) || {};
    names.accesskey = { Original: pieces[1].toLowerCase(), Shown: shown[1].toLowerCase() };
    GlemLanguage.Names.set(control, names);
    control.setAttribute("accesskey", names.accesskey.Shown);
  }
};

// Lines broken by <br> that the catalogue holds as one text with line ends: "Размеры промежуточных слоёв
// через запятую,<br>например 8,8 ..." is one phrase; true when first and the lines after it are done so.
GlemLanguage.TranslateLines = function (first) {
  const nodes = [first];
  for (let next = first.nextSibling; next && next.nodeName === "BR" && next.nextSibling && next.nextSibling.nodeType === Node.TEXT_NODE;
    next = nodes[nodes.length - 1].nextSibling)
    nodes.push(next.nextSibling);
  if (nodes.length < 2) return false;
  const pieces = nodes.map((node) => node.nodeValue);
  const english = GlemLanguage.Lookup(pieces.map((piece) => piece.trim()).join("\n"), GlemLanguage.ContextOf(first));
  if (english === null) return false;
  const lines = english.split("\n");
  nodes.forEach((node, i) => {
    const line = i < nodes.length - 1 ? lines[i] || "" : lines.slice(i).join(" ");
    GlemLanguage.SetText(node, pieces[i], pieces[i].replace(pieces[i].trim(), () => line));
  });
  return true;
};

// inside: the caller's walk has left out what is skipped.
GlemLanguage.TranslateText = function (node, inside) {
  if (!inside && GlemLanguage.Skipped(node.parentElement)) return;
  const known = GlemLanguage.Texts.get(node);
  if (known && known.Shown === node.nodeValue) return;
  if (!GlemLanguage.HasCyrillic(node.nodeValue)) return;
  if (node.nextSibling && node.nextSibling.nodeName === "BR" && GlemLanguage.TranslateLines(node)) return;
  const original = node.nodeValue;
  GlemLanguage.SetText(node, original, GlemLanguage.Text(original, GlemLanguage.ContextOf(node)));
};

GlemLanguage.TranslateNames = function (element, inside) {
  if (!element.hasAttributes() || (!inside && GlemLanguage.Skipped(element))) return;
  let names = GlemLanguage.Names.get(element);
  for (const attribute of GlemLanguage.Attributes) {
    const value = element.getAttribute(attribute);
    if (value === null || (names && names[attribute] && names[attribute].Shown === value) || !GlemLanguage.HasCyrillic(value)) continue;
    const shown = GlemLanguage.Text(value, GlemLanguage.ContextOf(element));
    if (!names) GlemLanguage.Names.set(element, (names = {}));
    names[attribute] = { Original: value, Shown: shown };
    element.setAttribute(attribute, shown);
  }
};

// Everything under root in English: the underlined letters first, then the other texts and the names.
// inside: the caller has seen that root's place is not skipped.
GlemLanguage.Translate = function (root, inside) {
  if (root.nodeType === Node.TEXT_NODE) {
    const mark = root.parentElement;
    if (mark && mark.tagName === "U") GlemLanguage.TranslateMarked(mark);
    else if (mark && mark.querySelector(":scope > u")) mark.querySelectorAll(":scope > u").forEach(GlemLanguage.TranslateMarked);
    GlemLanguage.TranslateText(root);
    return;
  }
  if (root.nodeType !== Node.ELEMENT_NODE || (!inside && GlemLanguage.Skipped(root))) return;
  if (root.tagName === "U") GlemLanguage.TranslateMarked(root);
  const marks = root.getElementsByTagName("u");
  if (marks.length) [...marks].forEach(GlemLanguage.TranslateMarked);
  const walker = document.createTreeWalker(root, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT, {
    acceptNode: (node) => (node.nodeType === Node.ELEMENT_NODE &&
      (/^(SCRIPT|STYLE|TEMPLATE)$/.test(node.tagName) || node.getAttribute("translate") === "no")
      ? NodeFilter.FILTER_REJECT : NodeFilter.FILTER_ACCEPT),
  });
  for (let node = root; node; node = walker.nextNode()) {
    if (node.nodeType === Node.TEXT_NODE) GlemLanguage.TranslateText(node, true);
    else GlemLanguage.TranslateNames(node, true);
  }
};

// Every text and name the translator changed goes back to its Russian, unless a script has changed it since.
GlemLanguage.Restore = function () {
  const walker = document.createTreeWalker(document.documentElement, NodeFilter.SHOW_ELEMENT | NodeFilter.SHOW_TEXT);
  for (let node = walker.currentNode; node; node = walker.nextNode()) {
    if (node.nodeType === Node.TEXT_NODE) {
      const known = GlemLanguage.Texts.get(node);
      if (known && known.Shown === node.nodeValue) node.nodeValue = known.Original;
      GlemLanguage.Texts.delete(node);
      continue;
    }
    const names = GlemLanguage.Names.get(node);
    if (!names) continue;
    for (const [attribute, known] of Object.entries(names))
      if (node.getAttribute(attribute) === known.Shown) node.setAttribute(attribute, known.Original);
    GlemLanguage.Names.delete(node);
  }
};

GlemLanguage.Observe = function (mutations) {
  for (const mutation of mutations) {
    // Many nodes added at once (a table's rows) share one look at where they are.
    if (mutation.type === "childList" && mutation.addedNodes.length > 8) {
      if (mutation.target.isConnected && !GlemLanguage.Skipped(mutation.target))
        mutation.addedNodes.forEach((node) => GlemLanguage.Translate(node, true));
    } else if (mutation.type === "childList") mutation.addedNodes.forEach((node) => GlemLanguage.Translate(node));
    else if (mutation.type === "characterData") GlemLanguage.Translate(mutation.target);
    else if (mutation.type === "attributes") GlemLanguage.TranslateNames(mutation.target);
  }
};

// Shows the page in the language of code ("ru" or "en"); keep remembers the choice in the browser.
GlemLanguage.Set = function (code, keep) {
  if (!GlemLanguage.Codes.includes(code)) return false;
  const changed = code !== GlemLanguage.Code;
  GlemLanguage.Code = code;
  document.documentElement.lang = code;
  if (GlemLanguage.Observer) GlemLanguage.Observer.disconnect();
  if (code === "en") {
    GlemLanguage.Translate(document.documentElement);
    GlemLanguage.Observer = GlemLanguage.Observer || new MutationObserver(GlemLanguage.Observe);
    GlemLanguage.Observer.observe(document.documentElement, { childList: true, subtree: true, characterData: true,
      attributes: true, attributeFilter: GlemLanguage.Attributes });
  } else GlemLanguage.Restore();
  for (const item of document.querySelectorAll("#LanguageItems button"))
    item.setAttribute("aria-checked", String(item.dataset.language === code));
  if (keep) {
    try {
      localStorage.setItem(GlemLanguage.Key, code);
    } catch (error) {
      // Without storage the language holds until the page is closed.
    }
  }
  GlemLanguage.TellCore();
  if (changed) document.dispatchEvent(new CustomEvent("glem-language", { detail: code }));
  return true;
};

// The core composes the file messages from the desktop's phrases; in English it asks for each one here and
// writes its counts as English does.
GlemLanguage.TellCore = function () {
  const core = typeof GlemPage === "object" ? GlemPage.Core : null;
  if (!core || typeof core.setMessageLanguage !== "function") return;
  const english = GlemLanguage.Code === "en";
  core.setMessageLanguage(english ? (context, source) => GlemLanguage.Lookup(source, context) ?? source : undefined, english);
};

// The language kept from before, or the one a lesson's link names; Russian otherwise.
GlemLanguage.Initial = function () {
  const linked = new URLSearchParams(location.search).get("lang");
  if (GlemLanguage.Codes.includes(linked)) return linked;
  try {
    const kept = localStorage.getItem(GlemLanguage.Key);
    if (GlemLanguage.Codes.includes(kept)) return kept;
  } catch (error) {
    // Without storage the page starts in Russian.
  }
  return "ru";
};

// The help of the page's language with the program's numbers in it, a decimal point in English.
GlemLanguage.HelpHtml = function (core) {
  if (GlemLanguage.Code !== "en") return core.helpText(document.getElementById("HelpText").innerHTML);
  let text = document.getElementById("HelpTextEnglish").innerHTML;
  for (const place of ["{{step}}", "{{angleStep}}"]) text = text.split(place).join(core.helpText(place).replace(",", "."));
  return core.helpText(text);
};

GlemLanguage.Wire = function () {
  for (const item of document.querySelectorAll("#LanguageItems button"))
    item.addEventListener("click", () => GlemLanguage.Set(item.dataset.language, true));
};

// Texts drawn on a canvas (a chart's title and legend, the layers of "Устройство сети") are in the page's
// language too, measured as they are drawn.
GlemLanguage.TranslateCanvas = function (prototype) {
  for (const name of ["fillText", "strokeText", "measureText"]) {
    const call = prototype[name];
    prototype[name] = function (text, ...rest) {
      return call.call(this, GlemLanguage.Code === "en" ? GlemLanguage.Text(String(text)) : text, ...rest);
    };
  }
};

// The views whose pictures hold texts are drawn anew in the new language.
GlemLanguage.Redraw = function () {
  // The windows' objects are the page's constants, which are no properties of the window.
  const views = [typeof Evaluation === "object" && Evaluation, typeof DecisionMap === "object" && DecisionMap,
    typeof NetworkView === "object" && NetworkView];
  for (const view of views) if (view && typeof view.Refresh === "function") view.Refresh();
};

// Under Node's test runner there is no page to show.
if (typeof document !== "undefined") {
  if (typeof CanvasRenderingContext2D === "function") GlemLanguage.TranslateCanvas(CanvasRenderingContext2D.prototype);
  document.addEventListener("glem-language", GlemLanguage.Redraw);
  const start = GlemPage.Start;
  GlemPage.Start = async function () {
    const core = await start();
    GlemLanguage.TellCore();
    return core;
  };
  GlemLanguage.Wire();
  GlemLanguage.Set(GlemLanguage.Initial(), false);
}
