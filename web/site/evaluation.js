// EvaluationForm, "Проверка сети", as a panel beside the scene: the share of the training set the current
// network recognises, each class's samples, precision, recall and F1, and the confusion matrix (rows: the
// label, columns: the answer) shaded by each cell's share of its row. The numbers come from the core.
"use strict";

const Evaluation = {
  Open: false,
  CheckSetName: "", // the file of the check set, once one is read
  HeatColor: [0x1f, 0x4e, 0x9a],  // the shade of a full row
  WhiteTextShare: 0.55,           // above this share of the row a cell's number is white
  ClassColors: ["#8c8c8c", "#0072b2", "#009e73", "#e69f00", "#cc79a7"],
};

Evaluation.Percent = function (defined, value) {
  return defined ? (value * 100).toFixed(1) : "—";
};

// The colour of a cell holding share of its row: white for none, the heat colour for all.
Evaluation.HeatCell = function (share) {
  const mix = (channel) => Math.floor(255 + (channel - 255) * share + 0.5);
  return `rgb(${mix(Evaluation.HeatColor[0])}, ${mix(Evaluation.HeatColor[1])}, ${mix(Evaluation.HeatColor[2])})`;
};

Evaluation.Show = function () {
  const panel = document.getElementById("EvaluationForm");
  panel.hidden = false;
  Evaluation.Open = true;
  Evaluation.Refresh();
};

Evaluation.Close = function () {
  document.getElementById("EvaluationForm").hidden = true;
  Evaluation.Open = false;
};

// Reads the numbers anew; called after everything that changes the network or the set while the panel shows.
Evaluation.Refresh = function () {
  if (!Evaluation.Open) return;
  const core = GlemPage.Core;
  const checkSet = document.getElementById("CheckSetButton").checked;
  const list = core.evaluateSet(checkSet);
  const n = [];
  for (let i = 0; i < list.size(); ++i) n.push(list.get(i));
  list.delete();
  const [usable, classified, correct, skipped] = n;
  const counts = n.slice(4, 29);
  const perClass = n.slice(29);
  const accuracy = document.getElementById("AccuracyLabel");
  if (!usable) accuracy.textContent = "Нет сети, пригодной для распознавания";
  else if (classified === 0) accuracy.textContent = "В выборке нет примеров с метками 0–4";
  else accuracy.textContent = `Верно распознано: ${Evaluation.Percent(true, correct / classified)} % (${correct} из ${classified})`;
  document.getElementById("SetLabel").textContent = checkSet
    ? `Проверочная выборка «${Evaluation.CheckSetName}», примеров: ${core.checkSetCount()}; на ней сеть не обучается.`
    : `Обучающая выборка, примеров: ${core.sampleCount()}.`;
  document.getElementById("SkippedLabel").textContent = `Пропущено примеров с меткой вне 0–4: ${skipped}`;
  const names = [0, 1, 2, 3, 4].map((k) => core.className(k));
  const classRows = names.map((name, k) => {
    const p = perClass.slice(7 * k, 7 * k + 7);
    return `<tr><th scope="row"><span class="swatch" style="background:${Evaluation.ClassColors[k]}"></span>${name}</th>
      <td>${p[0]}</td><td>${Evaluation.Percent(p[1], p[2])}</td><td>${Evaluation.Percent(p[3], p[4])}</td>
      <td>${Evaluation.Percent(p[5], p[6])}</td></tr>`;
  }).join("");
  document.getElementById("ClassTable").innerHTML =
    `<tr><th></th><th scope="col">Примеров</th><th scope="col">Точность, %</th><th scope="col">Полнота, %</th>
     <th scope="col">F1, %</th></tr>${classRows}`;
  const matrixRows = names.map((name, label) => {
    const row = counts.slice(5 * label, 5 * label + 5);
    const total = row.reduce((a, b) => a + b, 0);
    const cells = row.map((count) => {
      const share = total === 0 ? 0 : count / total;
      const color = share > Evaluation.WhiteTextShare ? "#fff" : "#000";
      return `<td style="background:${Evaluation.HeatCell(share)};color:${color}">${count}</td>`;
    }).join("");
    return `<tr><th scope="row">${name}</th>${cells}</tr>`;
  }).join("");
  document.getElementById("ConfusionTable").innerHTML =
    `<tr><th></th>${names.map((name) => `<th scope="col">${name}</th>`).join("")}</tr>${matrixRows}`;
};

// Reads a check set from a file of the user's computer; the set in use stays on a file that is refused.
Evaluation.OpenCheckSet = function () {
  const input = document.getElementById("OpenInput");
  input.accept = ".pat";
  input.value = "";
  input.onchange = async () => {
    if (!input.files.length) return;
    const chosen = input.files[0];
    const path = GlemPage.Folder + "/check-" + chosen.name;
    GlemPage.Core.FS.writeFile(path, new Uint8Array(await chosen.arrayBuffer()));
    const result = GlemPage.Core.openCheckSet(path);
    if (result !== 0) {
      Dialogs.Message(GlemPage.Core.fileFailureMessage(result, true, chosen.name));
      return;
    }
    Evaluation.CheckSetName = chosen.name;
    const button = document.getElementById("CheckSetButton");
    button.disabled = false;
    button.checked = true;
    Evaluation.Refresh();
  };
  input.click();
};

Evaluation.Wire = function () {
  document.getElementById("EvaluationClose").addEventListener("click", Evaluation.Close);
  document.getElementById("OpenCheckSetButton").addEventListener("click", Evaluation.OpenCheckSet);
  for (const id of ["TrainingSetButton", "CheckSetButton"])
    document.getElementById(id).addEventListener("change", Evaluation.Refresh);
};
