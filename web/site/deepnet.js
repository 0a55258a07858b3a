// "Новая многослойная сеть..." in "&Файл", beside "Новая сеть...": a network of several hidden layers from a
// list of their sizes, "8,8" for 3-8-8-6, read by the core as glem-cli's new 8,8 reads it. A trained network
// is asked about first; a list the core refuses, or a network it cannot build, leaves the current one.
"use strict";

const DeepNet = {
  LastSizes: "8,8", // what the dialog offers: the list taken last
};

// The dialog: resolves to the text typed, or null when closed without it.
DeepNet.Dialog = function () {
  return Dialogs.Run("Новая многослойная сеть",
    `<label>Размеры промежуточных слоёв через запятую,<br>например 8,8 для сети 3-8-8-6:
       <input id="HiddenSizesEdit" value="${Dialogs.Escape(DeepNet.LastSizes)}" size="20"></label>
     <div class="buttons"><button value="ok">OK</button></div>`,
    (dialog) => dialog.querySelector("#HiddenSizesEdit").value);
};

DeepNet.FileNewDeep = async function () {
  const core = GlemPage.Core;
  const text = await DeepNet.Dialog();
  if (text === null) return;
  if (core.checkHiddenSizes(text) !== 0) {
    Dialogs.Message(NetworkTexts.Arg("Введите от 1 до %1 целых чисел больше 0 через запятую, например 8,8.", core.maxHiddenLayers()));
    return;
  }
  DeepNet.LastSizes = text.trim();
  if (!(await SaveQuestions.BeforeReplacing(true, false))) return;
  if (core.newNetLayers(text) !== 0) {
    Dialogs.Message(NetworkTexts.Arg("Не удалось создать сеть %1; прежняя сеть сохранена.", core.netShapeText(text)));
    return;
  }
  Evaluation.Refresh();
  DecisionMap.Refresh();
  Storage.Changed();
};

{
  const item = document.getElementById("FileNewDeepItem");
  if (item) item.addEventListener("click", () => {
    document.querySelectorAll(".menu.open").forEach((menu) => menu.classList.remove("open"));
    DeepNet.FileNewDeep();
  });
}
