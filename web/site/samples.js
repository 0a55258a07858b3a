// The window "Выборка" (TSampleSetForm) as a panel: one row per sample, its number, class, Fx, Fz, My and
// the current network's answer, marked "≠" where it differs from the label; the count per class; a filter
// by class; rows selected, deleted and relabelled, each change a step that Ctrl+Z undoes and Ctrl+Y does
// again, as "Отменить изменение выборки" and "Повторить изменение выборки" do.
"use strict";

const SampleSetForm = {
  Id: "SampleSetForm",
  Caption: "Выборка",
  MaxRows: 2000, // rows shown at most; the counts cover the whole set
  Selected: new Set(),
  // The browser lays out a few hundred rows in a few tens of milliseconds: a table of up to RowsAtOnce rows
  // comes at once, a longer one RowsPerSlice rows at a time between the page's other work.
  RowsAtOnce: 500,
  RowsPerSlice: 120,
  RowsJob: 0,                   // counts the tables begun, so that a superseded one stops
  RowsDone: Promise.resolve(),  // resolves once the table begun last holds all its rows
};

SampleSetForm.Build = function (panel) {
  const core = GlemPage.Core;
  const classes = [0, 1, 2, 3, 4].map((k) => `<option value="${k}">${Dialogs.Escape(core.className(k))}</option>`).join("");
  panel.insertAdjacentHTML("beforeend", `
    <p id="CountsLabel"></p>
    <div class="sample-controls">
      <label><u>П</u>оказать: <select id="FilterBox"><option value="-1">все классы</option>${classes}</select></label>
      <label><u>К</u>ласс: <select id="LabelBox">${classes}</select></label>
      <button id="RelabelButton" title="Даёт выделенным примерам выбранный класс"><u>Н</u>азначить</button>
      <button id="DeleteButton" title="Удаляет выделенные примеры (Delete); Ctrl+Z возвращает их"><u>У</u>далить</button>
      <button id="UndoSamplesButton">Отменить изменение выборки</button>
      <button id="RedoSamplesButton">Повторить изменение выборки</button>
    </div>
    <div class="sample-rows"><table id="SampleTable" aria-label="Примеры выборки"><thead><tr><th>№</th><th>Класс</th><th>Fx</th><th>Fz</th><th>My</th><th>Ответ сети</th></tr></thead><tbody></tbody></table></div>`);
  panel.querySelector("#FilterBox").addEventListener("change", SampleSetForm.Refresh);
  panel.querySelector("#RelabelButton").addEventListener("click", SampleSetForm.RelabelButtonClick);
  panel.querySelector("#DeleteButton").addEventListener("click", SampleSetForm.DeleteButtonClick);
  panel.querySelector("#UndoSamplesButton").addEventListener("click", SampleSetForm.Undo);
  panel.querySelector("#RedoSamplesButton").addEventListener("click", SampleSetForm.Redo);
  panel.querySelector("#SampleTable tbody").addEventListener("click", (event) => {
    const row = event.target.closest("tr");
    if (row) SampleSetForm.Toggle(row);
  });
  panel.querySelector("#SampleTable tbody").addEventListener("keydown", (event) => {
    const row = event.target.closest("tr");
    if (row && (event.key === " " || event.key === "Enter")) { SampleSetForm.Toggle(row); event.preventDefault(); }
    if (event.key === "Delete") { SampleSetForm.DeleteButtonClick(); event.preventDefault(); }
  });
  SampleSetForm.Selected.clear();
};

SampleSetForm.Open = function () {
  Panels.Toggle(SampleSetForm.Id, SampleSetForm.Caption, SampleSetForm.Build, SampleSetForm.Refresh);
};

SampleSetForm.Toggle = function (row) {
  const place = Number(row.dataset.place);
  if (SampleSetForm.Selected.has(place)) SampleSetForm.Selected.delete(place); else SampleSetForm.Selected.add(place);
  row.setAttribute("aria-selected", String(SampleSetForm.Selected.has(place)));
};

SampleSetForm.Refresh = function () {
  const panel = Panels.Open[SampleSetForm.Id];
  if (!panel) return;
  const core = GlemPage.Core;
  const filter = Number(panel.querySelector("#FilterBox").value);
  // The counts cover the whole set; only the rows shown are read and classified.
  const shown = Panels.Array(core.sampleRows(filter, SampleSetForm.MaxRows));
  const counts = shown.slice(0, 6);
  const count = counts.reduce((a, b) => a + b, 0);
  const parts = [0, 1, 2, 3, 4].map((k) => `${core.className(k)}: ${counts[k]}`);
  if (counts[5]) parts.push(`другие метки: ${counts[5]}`);
  panel.querySelector("#CountsLabel").textContent = `Примеров: ${count}. ${parts.join(", ")}`;
  const rows = [];
  for (let at = 6; at < shown.length; at += 6) {
    const [i, label, fx, fz, my, answer] = shown.slice(at, at + 6);
    const answerText = answer < 0 ? "—" : (answer !== label ? "≠ " : "") + core.className(answer);
    const selected = SampleSetForm.Selected.has(i);
    rows.push(`<tr tabindex="0" data-place="${i}" aria-selected="${selected}"${answer >= 0 && answer !== label ? ' class="differs"' : ""}>` +
      `<td>${i + 1}</td><td>${Dialogs.Escape(core.className(label) || String(label))}</td>` +
      `<td>${fx.toFixed(6)}</td><td>${fz.toFixed(6)}</td><td>${my.toFixed(6)}</td>` +
      `<td>${Dialogs.Escape(answerText)}</td></tr>`);
  }
  const tbody = panel.querySelector("#SampleTable tbody");
  const job = ++SampleSetForm.RowsJob;
  const first = rows.length <= SampleSetForm.RowsAtOnce ? rows.length : SampleSetForm.RowsPerSlice;
  tbody.innerHTML = rows.slice(0, first).join("");
  SampleSetForm.RowsDone = new Promise((resolve) => {
    const more = (at) => {
      if (at >= rows.length) return resolve(true);
      if (job !== SampleSetForm.RowsJob || Panels.Open[SampleSetForm.Id] !== panel) return resolve(false);
      tbody.insertAdjacentHTML("beforeend", rows.slice(at, at + SampleSetForm.RowsPerSlice).join(""));
      setTimeout(more, 0, at + SampleSetForm.RowsPerSlice);
    };
    setTimeout(more, 0, first);
  });
  const history = core.sampleHistory();
  panel.querySelector("#UndoSamplesButton").disabled = !(history & 1);
  panel.querySelector("#RedoSamplesButton").disabled = !(history & 2);
};

SampleSetForm.Rows = function () {
  const core = GlemPage.Core;
  const rows = new core.IntVector();
  for (const place of SampleSetForm.Selected) rows.push_back(place);
  return rows;
};

// The set changed through this panel: the other views and the stored work follow.
SampleSetForm.Edited = function () {
  SampleSetForm.Selected.clear();
  SampleSetForm.Refresh();
  Evaluation.Refresh();
  DecisionMap.Refresh();
  Storage.Changed();
};

SampleSetForm.DeleteButtonClick = function () {
  const rows = SampleSetForm.Rows();
  GlemPage.Core.deleteSamples(rows);
  rows.delete();
  SampleSetForm.Edited();
};

SampleSetForm.RelabelButtonClick = function () {
  const panel = Panels.Open[SampleSetForm.Id];
  const rows = SampleSetForm.Rows();
  GlemPage.Core.relabelSamples(rows, Number(panel.querySelector("#LabelBox").value));
  rows.delete();
  SampleSetForm.Edited();
};

SampleSetForm.Undo = function () {
  if (GlemPage.Core.undoSamples()) SampleSetForm.Edited();
};

SampleSetForm.Redo = function () {
  if (GlemPage.Core.redoSamples()) SampleSetForm.Edited();
};

Panels.Register(SampleSetForm.Id, "ViewSamplesItem", SampleSetForm.Open);
Panels.OnWorkChange(() => SampleSetForm.Refresh());
// Ctrl+Z and Ctrl+Y anywhere but in a text field undo and redo changes of the set.
document.addEventListener("keydown", (event) => {
  if (!event.ctrlKey || event.target.closest("input, textarea")) return;
  const key = event.key.toLowerCase();
  if (key === "z" || key === "я") { SampleSetForm.Undo(); event.preventDefault(); }
  else if (key === "y" || key === "н") { SampleSetForm.Redo(); event.preventDefault(); }
});
