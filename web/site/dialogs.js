// The dialogs of the menus and of "&Добавить", as modal dialogs of the page with the desktop's captions.
// Each resolves to what the user confirmed, or null for a dialog closed without it.
"use strict";

const Dialogs = {};

// Text as it stands inside HTML.
Dialogs.Escape = function (text) {
  return String(text).replace(/[&<>"']/g, (c) => ({ "&": "&amp;", "<": "&lt;", ">": "&gt;", '"': "&quot;", "'": "&#39;" })[c]);
};

// Builds a modal dialog from its inner HTML; resolves to read(dialog) on its OK button, null otherwise.
Dialogs.Run = function (caption, html, read) {
  return new Promise((resolve) => {
    const dialog = document.createElement("dialog");
    dialog.setAttribute("aria-label", caption);
    dialog.innerHTML = `<h2>${caption}</h2><form method="dialog">${html}</form>`;
    document.body.appendChild(dialog);
    let result = null;
    dialog.querySelector("form").addEventListener("submit", () => { result = read(dialog); });
    dialog.addEventListener("close", () => { dialog.remove(); resolve(result); });
    dialog.showModal();
  });
};

// "Введите число больше 0" unless the text is a whole number above 0.
Dialogs.PositiveNumber = function (text) {
  const value = /^\s*\+?\d+\s*$/.test(text) ? Number(text) : NaN;
  if (!(value > 0) || value > 2147483647) {
    Dialogs.Message("Введите число больше 0");
    return null;
  }
  return value;
};

Dialogs.Message = function (text) {
  return Dialogs.Run(GlemPage.Caption, `<p>${Dialogs.Escape(text)}</p><div class="buttons"><button value="ok">OK</button></div>`,
    () => true);
};

// TLearnForm: the class of the current reading.
Dialogs.Learn = function () {
  const names = ["Контакт отстуствует", "Касание фаски", "Одноточечный контакт", "Двухточечный контакт", "Заклинивание"];
  const items = names.map((name, i) =>
    `<label><input type="radio" name="class" value="${i}"${i === 0 ? " checked" : ""}> ${name}</label>`).join("");
  return Dialogs.Run("Задайте состояние манипулятора",
    `<fieldset data-language-context="TLearnForm"><legend>Состояние</legend>${items}</fieldset>
     <div class="buttons"><button value="ok" id="LearnAddButton"><u>Д</u>обавить</button></div>`,
    (dialog) => Number(dialog.querySelector("input[name=class]:checked").value));
};

// TInputNumbElemForm: the length of the set to generate.
Dialogs.InputNumbElem = function () {
  return Dialogs.Run("Введите длину выборки",
    `<label>Введите длину<br>генерируемой выборки <input id="ElemCountEdit" value="${Lesson.ElementCount}" size="8"></label>
     <div class="buttons"><button value="ok"><u>O</u>K</button></div>`,
    (dialog) => Dialogs.PositiveNumber(dialog.querySelector("#ElemCountEdit").value));
};

// TInputParmForm: the hidden neurons of a new network.
Dialogs.InputParm = function () {
  return Dialogs.Run("Задайте параметры",
    `<label>Введите количество нейронов<br>промежуточного слоя <input id="HiddenCountEdit" value="1000" size="8"></label>
     <div class="buttons"><button value="ok"><u>O</u>K</button></div>`,
    (dialog) => Dialogs.PositiveNumber(dialog.querySelector("#HiddenCountEdit").value));
};

// TConfigForm: the three error spreads in percent.
Dialogs.Config = function (spreads) {
  const row = (id, caption, value) => `<label>${caption} <input id="${id}" value="${value}" size="5"></label>`;
  return Dialogs.Run("Настройки",
    `<fieldset><legend>Погрешности датчика</legend>${row("FxEdit", "Разброс по Fx (%)", spreads[0])}
     ${row("FzEdit", "Разброс по Fz (%)", spreads[1])}${row("MyEdit", "Разброс по My (%)", spreads[2])}</fieldset>
     <div class="buttons"><button value="ok"><u>O</u>K</button></div>`,
    (dialog) => ["#FxEdit", "#FzEdit", "#MyEdit"].map((id) => {
      const text = dialog.querySelector(id).value;
      return /^\s*\d+\s*$/.test(text) ? Number(text) : null;
    }));
};

// The name to save under, proposed from the object's own.
Dialogs.SaveAs = function (proposed, extension) {
  return Dialogs.Run("Сохранить как",
    `<label>Имя файла <input id="FileNameEdit" value="${Dialogs.Escape(proposed)}" size="24"></label>
     <div class="buttons"><button value="ok">Сохранить</button></div>`,
    (dialog) => {
      let name = dialog.querySelector("#FileNameEdit").value.trim().replace(/[\\/]/g, "_");
      if (!name) return null;
      if (!name.includes(".")) name += "." + extension;
      return name;
    });
};

Dialogs.About = function () {
  return Dialogs.Run("О программе",
    `<p>Макет ГЛЕМ на базе нейросети</p><p>Распознавание состояний контакта штыря с отверстием по показаниям датчика сил.</p>
     <div class="buttons"><button value="ok">OK</button></div>`, () => true);
};
