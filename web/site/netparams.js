// TNetParamsForm, "Параметры обучения..." in "&Обучение": the activation (four kinds, each with its formula),
// the learning rate, the momentum, the logistic kind's gain and the tolerance, "&Исходные значения" for the
// values the program starts with. OK takes the values only when every one is a number the network library
// accepts; otherwise the dialog stays open and says why. The values in effect are kept with the work in the
// browser's storage and come back after a reload.
"use strict";

// A phrase with its places %1, %2, ... filled: the phrase stays whole, as the desktop writes it, and the
// values stay outside it.
const NetworkTexts = {
  Arg: (phrase, ...values) => phrase.replace(/%(\d)/g, (place, n) => String(values[Number(n) - 1])),
};

const NetParamsForm = {
  Key: "trainingParams", // beside the work in the page's database
  Logistic: 0,
  Names: ["Логистическая", "Гиперболический тангенс", "Пороговая", "Линейная с насыщением"],
  Formulas: ["1/(e^(−g·s)+1) − 0,5", "tanh(s)", "±0,5 по знаку s", "s в пределах ±0,5"],
  // The entries in the order of the core's five after the kind: gain, rate, momentum, tolerance.
  Fields: [
    { Id: "GainEdit", Name: "Крутизна", Example: "2" },
    { Id: "LearningRateEdit", Name: "Скорость обучения", Example: "0,01" },
    { Id: "MomentumEdit", Name: "Инерция", Example: "0,9" },
    { Id: "ToleranceEdit", Name: "Допуск", Example: "0,0001" },
  ],
  // The library's refusals, by its check's result.
  Reasons: {
    1: "Выберите функцию активации",
    2: "Крутизна должна быть больше 0",
    3: "Скорость обучения не может быть отрицательной",
    4: "Инерция должна быть не меньше 0 и меньше 1",
    5: "Допуск не может быть отрицательным",
  },
};

// A number as the dialog writes it: at most seven significant digits, as a float holds them, a decimal comma,
// an exponent for the very small and the very large ("1e-05").
NetParamsForm.NumberText = function (value) {
  if (!Number.isFinite(value)) return String(value);
  if (value === 0) return "0";
  const [mantissa, exponent] = value.toExponential(6).split("e");
  const power = Number(exponent);
  const trim = (text) => (text.includes(".") ? text.replace(/0+$/, "").replace(/\.$/, "") : text);
  const text = power < -4 || power >= 7
    ? `${trim(mantissa)}e${power < 0 ? "-" : "+"}${String(Math.abs(power)).padStart(2, "0")}`
    : trim(value.toPrecision(7));
  return text.replace(".", NetParamsForm.DecimalPoint());
};

// The decimal comma of Russian, or the point of the English page, as the desktop writes numbers in either.
NetParamsForm.DecimalPoint = function () {
  return typeof GlemLanguage === "object" && GlemLanguage.Code === "en" ? "." : ",";
};

// A number as the teacher types it, with a comma or a point, as a float; null for anything else.
NetParamsForm.ParseNumber = function (text) {
  const plain = String(text).trim().replace(",", ".");
  if (!/^[+-]?(\d+(\.\d*)?|\.\d+)([eE][+-]?\d+)?$/.test(plain)) return null;
  const value = Math.fround(Number(plain));
  return Number.isFinite(value) ? value : null;
};

// The five in effect: [kind, gain, rate, momentum, tolerance].
NetParamsForm.InEffect = function () {
  return Panels.Array(GlemPage.Core.getTrainingParams());
};

// The short line of the values in effect, as the training dialog shows it.
NetParamsForm.ParamsLine = function (params) {
  const [kind, gain, rate, momentum, tolerance] = params;
  const name = NetParamsForm.Names[kind] + (kind === NetParamsForm.Logistic ? ", g = " + NetParamsForm.NumberText(gain) : "");
  return NetworkTexts.Arg("%1 · скорость %2 · инерция %3 · допуск %4", name, NetParamsForm.NumberText(rate),
    NetParamsForm.NumberText(momentum), NetParamsForm.NumberText(tolerance));
};

NetParamsForm.Build = function (dialog) {
  const kinds = NetParamsForm.Names.map((name, kind) =>
    `<option value="${kind}" title="y = ${NetParamsForm.Formulas[kind]}">${name}</option>`).join("");
  dialog.innerHTML = `<h2>Параметры обучения</h2><form method="dialog" class="net-params">
    <label for="ActivationCombo" title="Функция, которая превращает взвешенную сумму s входов нейрона в его выход y"><u>Ф</u>ункция активации:</label>
    <select id="ActivationCombo" accesskey="ф" title="Функция, которая превращает взвешенную сумму s входов нейрона в его выход y; под списком — её формула">${kinds}</select>
    <div id="FormulaLabel" title="Формула выбранной функции: s — взвешенная сумма входов, g — крутизна"></div>
    <label for="LearningRateEdit" title="Множитель каждого изменения веса: чем больше, тем быстрее и тем неустойчивее обучение; не меньше 0"><u>С</u>корость обучения:</label>
    <input id="LearningRateEdit" size="12" title="Множитель каждого изменения веса: чем больше, тем быстрее и тем неустойчивее обучение; не меньше 0">
    <label for="MomentumEdit" title="Доля прежнего изменения веса в новом: от 0 (без инерции) до числа меньше 1"><u>И</u>нерция:</label>
    <input id="MomentumEdit" size="12" title="Доля прежнего изменения веса в новом: от 0 (без инерции) до числа меньше 1">
    <label for="GainEdit" id="GainLabel" title="Крутизна g логистической функции; больше 0. Для других функций не используется"><u>К</u>рутизна g:</label>
    <input id="GainEdit" size="12" title="Крутизна g логистической функции; больше 0. Для других функций не используется">
    <label for="ToleranceEdit" title="Наибольшее изменение веса, при котором сеть считается устойчивой и обучение заканчивается; не меньше 0"><u>Д</u>опуск:</label>
    <input id="ToleranceEdit" size="12" title="Наибольшее изменение веса, при котором сеть считается устойчивой и обучение заканчивается; не меньше 0">
    <div id="ReasonLabel" role="alert" title="Почему значения не приняты"></div>
    <div class="buttons">
      <button type="button" id="StartupButton" title="Показать значения, с которыми программа запускается: тангенс, 0,01, инерция 0, крутизна 2, допуск 0,0001"><u>И</u>сходные значения</button>
      <button value="ok" id="OkButton" title="Принять значения; они действуют до конца сеанса (Enter)">OK</button>
      <button type="button" id="CancelButton" title="Закрыть, ничего не меняя (Esc)">Отмена</button>
    </div></form>`;
};

// Every control shows params.
NetParamsForm.ShowParams = function (dialog, params) {
  const kind = params[0] >= 0 && params[0] < NetParamsForm.Names.length ? params[0] : 1;
  dialog.querySelector("#ActivationCombo").value = String(kind);
  NetParamsForm.ActivationComboChanged(dialog);
  NetParamsForm.Fields.forEach((field, i) => { dialog.querySelector("#" + field.Id).value = NetParamsForm.NumberText(params[i + 1]); });
  dialog.querySelector("#ReasonLabel").textContent = "";
};

// The formula of the kind; the gain only for the logistic kind.
NetParamsForm.ActivationComboChanged = function (dialog) {
  const kind = Number(dialog.querySelector("#ActivationCombo").value);
  dialog.querySelector("#FormulaLabel").textContent = "y = " + NetParamsForm.Formulas[kind];
  const logistic = kind === NetParamsForm.Logistic;
  dialog.querySelector("#GainEdit").disabled = !logistic;
  dialog.querySelector("#GainLabel").classList.toggle("disabled", !logistic);
};

// The values of the controls, checked by the library: { Params } or { Reason }.
NetParamsForm.ReadParams = function (dialog, shown) {
  const read = [Number(dialog.querySelector("#ActivationCombo").value), ...shown.slice(1)];
  for (const [i, field] of NetParamsForm.Fields.entries()) {
    const edit = dialog.querySelector("#" + field.Id);
    const value = NetParamsForm.ParseNumber(edit.value);
    // Another kind does not use the gain: its disabled entry gives a usable value, or the one in effect.
    if (edit.disabled) {
      if (value !== null && value > 0) read[i + 1] = value;
      continue;
    }
    if (value === null) return { Reason: NetworkTexts.Arg("%1: «%2» — не число; введите, например, %3", field.Name, edit.value.trim(),
      field.Example.replace(",", NetParamsForm.DecimalPoint())) };
    read[i + 1] = value;
  }
  const check = GlemPage.Core.checkTrainingParams(...read);
  return check === 0 ? { Params: read } : { Reason: NetParamsForm.Reasons[check] };
};

// Shows the dialog; resolves to the values taken, or null when it closed without them.
NetParamsForm.Run = function () {
  const shown = NetParamsForm.InEffect();
  return new Promise((resolve) => {
    const dialog = document.createElement("dialog");
    dialog.id = "NetParamsForm";
    dialog.setAttribute("aria-label", "Параметры обучения");
    NetParamsForm.Build(dialog);
    document.body.appendChild(dialog);
    let taken = null;
    NetParamsForm.ShowParams(dialog, shown);
    dialog.querySelector("#ActivationCombo").addEventListener("change", () => NetParamsForm.ActivationComboChanged(dialog));
    dialog.querySelector("#StartupButton").addEventListener("click", () =>
      NetParamsForm.ShowParams(dialog, Panels.Array(GlemPage.Core.startupTrainingParams())));
    dialog.querySelector("#CancelButton").addEventListener("click", () => dialog.close());
    dialog.querySelector("form").addEventListener("submit", (event) => {
      const result = NetParamsForm.ReadParams(dialog, shown);
      if (result.Params) { taken = result.Params; return; }
      dialog.querySelector("#ReasonLabel").textContent = result.Reason;
      event.preventDefault();
    });
    dialog.addEventListener("close", () => { dialog.remove(); resolve(taken); });
    dialog.showModal();
  });
};

// The menu command: the values taken hold from the next pass on; the views that depend on them follow.
NetParamsForm.NetParamsItemClick = async function () {
  const params = await NetParamsForm.Run();
  if (params === null) return;
  GlemPage.Core.setTrainingParams(...params);
  Evaluation.Refresh();
  DecisionMap.Refresh();
  Storage.Changed();
};

// The kept values, when the library accepts them; anything else leaves the start-up values.
NetParamsForm.Restore = async function () {
  if (!StorageMarks.Database) return;
  const kept = await StorageMarks.Get(NetParamsForm.Key);
  if (!Array.isArray(kept) || kept.length !== 5 || !kept.every((value) => typeof value === "number")) return;
  if (GlemPage.Core.checkTrainingParams(...kept) === 0) GlemPage.Core.setTrainingParams(...kept);
};

{
  const restore = Storage.Restore;
  Storage.Restore = async function () {
    await restore();
    await NetParamsForm.Restore();
  };
  const write = Storage.WriteNow;
  Storage.WriteNow = function () {
    write();
    if (Storage.Database) StorageMarks.Put(NetParamsForm.Key, NetParamsForm.InEffect());
  };
  const item = document.getElementById("NetParamsItem");
  if (item) item.addEventListener("click", () => {
    document.querySelectorAll(".menu.open").forEach((menu) => menu.classList.remove("open"));
    NetParamsForm.NetParamsItemClick();
  });
}
