// The questions "Сохранить нейросеть?" and "Сохранить выборку?" before a command replaces work that no
// file holds: "Новая сеть" and opening a network, opening a set and generating one that replaces the set.
// Yes saves first, No goes on, Cancel (or Escape) keeps everything as it is.
"use strict";

const SaveQuestions = {};

// Resolves to "yes", "no", or "cancel" or null for Cancel, Escape and the close box.
SaveQuestions.Ask = function (text) {
  let answer = null;
  const shown = Dialogs.Run(GlemPage.Caption, `<p>${Dialogs.Escape(text)}</p>
    <div class="buttons"><button value="yes" data-answer="yes">Да</button> <button value="no" data-answer="no" autofocus>Нет</button>
    <button value="cancel" data-answer="cancel">Отмена</button></div>`, () => answer);
  // The dialog is the page's last element as soon as it is built; its buttons say which answer closed it.
  for (const button of document.body.lastElementChild.querySelectorAll("button[data-answer]"))
    button.addEventListener("click", () => { answer = button.dataset.answer; });
  return shown;
};

// True when the caller may go on: each object with unsaved changes is asked about, in order.
SaveQuestions.BeforeReplacing = async function (net, pattern) {
  const core = GlemPage.Core;
  const questions = [];
  if (net && core.workModified(0)) questions.push(["net", "Сохранить нейросеть?"]);
  if (pattern && core.workModified(1)) questions.push(["pattern", "Сохранить выборку?"]);
  for (const [kind, text] of questions) {
    const answer = await SaveQuestions.Ask(text);
    if (answer !== "yes" && answer !== "no") return false;
    if (answer === "yes") await MainForm.Save(kind, false);
  }
  return true;
};

// "Генерировать новую выборку" with the desktop's choices: the length, "Нет контакта" among the classes,
// and adding to the current set instead of replacing it.
SaveQuestions.GenerateDialog = function () {
  return Dialogs.Run("Введите длину выборки",
    `<label title="Сколько случайных примеров создать">Введите длину<br>генерируемой выборки <input id="ElemCountEdit" value="${Lesson.ElementCount}" size="8"></label>
     <label title="Среди новых примеров будут и примеры класса «Нет контакта» (свободный штифт)"><input type="checkbox" id="NoContactBox"> Включить «Нет контакта»</label>
     <label title="Новые примеры добавляются в конец текущей выборки, а не заменяют её"><input type="checkbox" id="AppendBox"> Добавить к текущей выборке</label>
     <div class="buttons"><button value="ok"><u>O</u>K</button></div>`,
    (dialog) => {
      const count = Dialogs.PositiveNumber(dialog.querySelector("#ElemCountEdit").value);
      return count === null ? null : { Count: count, NoContact: dialog.querySelector("#NoContactBox").checked,
        Append: dialog.querySelector("#AppendBox").checked };
    });
};

{
  const fileNew = MainForm.FileNew;
  MainForm.FileNew = async function () {
    if (await SaveQuestions.BeforeReplacing(true, false)) return fileNew();
  };
  const open = MainForm.Open;
  MainForm.Open = async function (kind) {
    if (await SaveQuestions.BeforeReplacing(kind === "net", kind === "pattern")) return open(kind);
  };
  MainForm.N11Click = async function () {
    const choice = await SaveQuestions.GenerateDialog();
    if (choice === null) return;
    if (!choice.Append && !(await SaveQuestions.BeforeReplacing(false, true))) return;
    GlemPage.Core.generateWith(choice.Count, choice.NoContact, choice.Append);
    Evaluation.Refresh();
    DecisionMap.Refresh();
    Storage.Changed();
  };
}
