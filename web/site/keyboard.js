// The page from the keyboard, as a desktop program is used: the menu bar takes Alt and a menu's underlined
// letter, or F10, then the arrows, Home and End, an item's underlined letter, Enter and Escape; and the focus
// goes back where it was when a menu, a dialog or a panel beside the main window closes, so that a user of the
// keyboard never finds it lost on a hidden element.
"use strict";

const Keyboard = {
  Origin: null,  // the element that had the focus before the menu bar took it; null for the page itself
  Origins: {},   // panel id -> the element that had the focus when the panel opened
};

Keyboard.Titles = () => [...document.querySelectorAll("#MainMenu .menu-title")];

Keyboard.Items = (menu) => [...menu.querySelectorAll(".menu-items button")].filter((item) => !item.disabled);

// The underlined letter of a title or an item, in lower case; "" where none is underlined.
Keyboard.Letter = function (element) {
  const letter = element.querySelector("u");
  return letter ? letter.textContent.toLowerCase() : "";
};

// Whether the focus can go back to element: still in the page, shown and enabled.
Keyboard.CanFocus = function (element) {
  return Boolean(element && element.isConnected && !element.disabled && element.checkVisibility && element.checkVisibility());
};

// The focus back on origin, or on the page itself when origin has gone or hides.
Keyboard.Return = function (origin) {
  if (Keyboard.CanFocus(origin)) origin.focus();
  else if (document.activeElement && document.activeElement !== document.body) document.activeElement.blur();
};

Keyboard.CloseMenus = function () {
  document.querySelectorAll("#MainMenu .menu.open").forEach((menu) => menu.classList.remove("open"));
};

// The menu bar left: every menu closed, the focus back where it was before.
Keyboard.Leave = function () {
  Keyboard.CloseMenus();
  Keyboard.Return(Keyboard.Origin);
};

// Opens the menu of title number at, with its first item (or its last one) focused.
Keyboard.ShowMenu = function (at, last) {
  const titles = Keyboard.Titles();
  const menu = titles[(at + titles.length) % titles.length].closest(".menu");
  Keyboard.CloseMenus();
  menu.classList.add("open");
  const items = Keyboard.Items(menu);
  if (items.length) items[last ? items.length - 1 : 0].focus();
};

// A key pressed while the menu open is shown; true when the menu took it.
Keyboard.MenuKey = function (event, menu) {
  const items = Keyboard.Items(menu);
  const at = items.indexOf(document.activeElement);
  const titleAt = Keyboard.Titles().indexOf(menu.querySelector(".menu-title"));
  switch (event.key) {
    case "ArrowDown": items[(at + 1) % items.length].focus(); return true;
    case "ArrowUp": items[(at + items.length - 1) % items.length].focus(); return true;
    case "Home": items[0].focus(); return true;
    case "End": items[items.length - 1].focus(); return true;
    case "ArrowRight": Keyboard.ShowMenu(titleAt + 1, false); return true;
    case "ArrowLeft": Keyboard.ShowMenu(titleAt - 1, false); return true;
    case "Escape": case "Tab": Keyboard.Leave(); return true;
    default: break;
  }
  if (event.key.length !== 1 || event.ctrlKey || event.altKey || event.metaKey) return false;
  // An item's underlined letter chooses it; where several items share the letter, it walks among them.
  const matching = items.filter((item) => Keyboard.Letter(item) === event.key.toLowerCase());
  if (matching.length === 1) matching[0].click();
  else if (matching.length > 1) matching[(matching.indexOf(document.activeElement) + 1) % matching.length].focus();
  return matching.length > 0;
};

// A key pressed on a menu's title while no menu is open (after F10); true when the menu bar took it.
Keyboard.TitleKey = function (event, at) {
  const titles = Keyboard.Titles();
  switch (event.key) {
    case "ArrowRight": titles[(at + 1) % titles.length].focus(); return true;
    case "ArrowLeft": titles[(at + titles.length - 1) % titles.length].focus(); return true;
    case "Home": titles[0].focus(); return true;
    case "End": titles[titles.length - 1].focus(); return true;
    case "ArrowDown": Keyboard.ShowMenu(at, false); return true;
    case "ArrowUp": Keyboard.ShowMenu(at, true); return true;
    case "Escape": Keyboard.Leave(); return true;
    default: return false;
  }
};

// The stops of Tab inside a dialog, in order: its enabled, shown controls, a radio group once, at its checked button.
Keyboard.Stops = function (dialog) {
  const controls = [...dialog.querySelectorAll("button, input, select, textarea, a[href], [tabindex]")].filter((element) =>
    element.tabIndex >= 0 && !element.disabled && element.type !== "hidden" && element.checkVisibility());
  return controls.filter((element) => element.type !== "radio" || element.checked ||
    !controls.some((other) => other.type === "radio" && other.name === element.name && other.checked));
};

// A key in a modal dialog; true when taken. Tab past the last control comes round to the first (and Shift+Tab
// the other way), as in a desktop dialog, instead of leaving the page for the browser's own bar.
Keyboard.DialogKey = function (event, dialog) {
  if (event.altKey && !event.ctrlKey && !event.metaKey && event.key.length === 1) return Keyboard.DialogLetter(event, dialog);
  if (event.key !== "Tab" || event.ctrlKey || event.altKey || event.metaKey) return false;
  const stops = Keyboard.Stops(dialog);
  if (!stops.length) return true;
  const focused = document.activeElement;
  const at = stops.findIndex((stop) => stop === focused ||
    (focused && focused.type === "radio" && stop.type === "radio" && stop.name === focused.name));
  if (at < 0 || !dialog.contains(focused)) stops[event.shiftKey ? stops.length - 1 : 0].focus();
  else if (!event.shiftKey && at === stops.length - 1) stops[0].focus();
  else if (event.shiftKey && at === 0) stops[stops.length - 1].focus();
  else return false;
  return true;
};

// Alt and an underlined letter in a dialog presses its button or goes to its field, as on the desktop; the
// menus behind a modal dialog never take the keys.
Keyboard.DialogLetter = function (event, dialog) {
  for (const letter of dialog.querySelectorAll("button u, label u")) {
    if (letter.textContent.toLowerCase() !== event.key.toLowerCase()) continue;
    const owner = letter.closest("button, label");
    if (owner.localName === "label") {
      if (owner.control) owner.control.focus();
    } else if (!owner.disabled) owner.click();
    break;
  }
  event.stopImmediatePropagation();
  return true;
};

// Runs before the menu bar's own handler, which keeps Alt and a title's letter; a key taken here goes no further.
Keyboard.KeyDown = function (event) {
  const dialog = document.querySelector("dialog[open]");
  if (dialog) {
    if (Keyboard.DialogKey(event, dialog)) event.preventDefault();
    return;
  }
  const open = document.querySelector("#MainMenu .menu.open");
  const titleAt = Keyboard.Titles().indexOf(document.activeElement);
  let taken = false;
  if (event.key === "F10" && !event.altKey && !event.ctrlKey && !event.metaKey && !event.shiftKey) {
    if (open || titleAt >= 0) Keyboard.Leave();
    else Keyboard.Titles()[0].focus();
    taken = true;
  } else if (open && !event.altKey) taken = Keyboard.MenuKey(event, open);
  else if (titleAt >= 0 && !event.altKey && !event.ctrlKey) taken = Keyboard.TitleKey(event, titleAt);
  if (taken) {
    event.preventDefault();
    event.stopImmediatePropagation();
  }
};

Keyboard.WireMenuBar = function () {
  const menuBar = document.getElementById("MainMenu");
  if (!menuBar) return;
  document.addEventListener("keydown", Keyboard.KeyDown);
  // The element the focus came from when it entered the menu bar is where it goes back to.
  menuBar.addEventListener("focusin", (event) => {
    if (!menuBar.contains(event.relatedTarget)) Keyboard.Origin = event.relatedTarget;
  });
  // A command's item hides with its menu: the focus goes back before the command runs, so that the dialog
  // the command opens gives the focus back there when it closes.
  document.addEventListener("click", (event) => {
    const item = event.target.closest && event.target.closest("#MainMenu [role=menuitem]");
    if (item && !item.disabled) Keyboard.Return(Keyboard.Origin);
  }, true);
  // A title says whether its menu is open.
  for (const menu of menuBar.querySelectorAll(".menu")) {
    const title = menu.querySelector(".menu-title");
    const mark = () => title.setAttribute("aria-expanded", String(menu.classList.contains("open")));
    mark();
    new MutationObserver(mark).observe(menu, { attributes: true, attributeFilter: ["class"] });
  }
};

// A panel that closes with the focus inside it gives the focus back to where it was when the panel opened.
Keyboard.KeepPanelFocus = function () {
  const toggle = Panels.Toggle;
  Panels.Toggle = function (id, ...rest) {
    if (!Panels.Open[id]) Keyboard.Origins[id] = document.activeElement;
    return toggle.call(this, id, ...rest);
  };
  const close = Panels.Close;
  Panels.Close = function (id) {
    const panel = Panels.Open[id];
    const inside = Boolean(panel && panel.contains(document.activeElement));
    close.call(this, id);
    if (inside) Keyboard.Return(Keyboard.Origins[id]);
    delete Keyboard.Origins[id];
  };
  // The views that stand in the page from the start and only show and hide.
  for (const [view, id] of [[Evaluation, "EvaluationForm"], [DecisionMap, "DecisionMapForm"], [Readings, "ReadingsForm"]]) {
    const show = view.Show, hide = view.Close;
    view.Show = function (...args) {
      if (document.getElementById(id).hidden) Keyboard.Origins[id] = document.activeElement;
      return show.apply(this, args);
    };
    view.Close = function (...args) {
      const inside = document.getElementById(id).contains(document.activeElement);
      const result = hide.apply(this, args);
      if (inside) Keyboard.Return(Keyboard.Origins[id]);
      delete Keyboard.Origins[id];
      return result;
    };
  }
};

Keyboard.WireMenuBar();
Keyboard.KeepPanelFocus();
