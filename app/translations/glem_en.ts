<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>ContactClass</name>
    <message>
        <source>Нет контакта</source>
        <translation>No contact</translation>
    </message>
    <message>
        <source>Фаска</source>
        <translation>Chamfer</translation>
    </message>
    <message>
        <source>Одноточка</source>
        <translation>One-point</translation>
    </message>
    <message>
        <source>Двухточка</source>
        <translation>Two-point</translation>
    </message>
    <message>
        <source>Заклинивание</source>
        <translation>Jamming</translation>
    </message>
</context>
<context>
    <name>FileMessages</name>
    <message>
        <source>число примеров</source>
        <translation>the number of samples</translation>
    </message>
    <message>
        <source>номер класса примера</source>
        <translation>the sample&apos;s class number</translation>
    </message>
    <message>
        <source>показание датчика, десятичное число</source>
        <translation>a sensor reading, a decimal number</translation>
    </message>
    <message>
        <source>число слоёв</source>
        <translation>the number of layers</translation>
    </message>
    <message>
        <source>«+», открывающий или закрывающий слой</source>
        <translation>&quot;+&quot; opening or closing a layer</translation>
    </message>
    <message>
        <source>число нейронов слоя</source>
        <translation>the layer&apos;s neuron count</translation>
    </message>
    <message>
        <source>«|» перед числом входов</source>
        <translation>&quot;|&quot; before the input count</translation>
    </message>
    <message>
        <source>число входов слоя</source>
        <translation>the layer&apos;s input count</translation>
    </message>
    <message>
        <source>«|+», открывающий или закрывающий нейрон</source>
        <translation>&quot;|+&quot; opening or closing a neuron</translation>
    </message>
    <message>
        <source>«||» перед значением</source>
        <translation>&quot;||&quot; before a value</translation>
    </message>
    <message>
        <source>значение нейрона, десятичное число</source>
        <translation>a neuron&apos;s value, a decimal number</translation>
    </message>
    <message>
        <source>конец файла после последнего слоя</source>
        <translation>the end of the file after the last layer</translation>
    </message>
    <message>
        <source>строка вида «+Fx Mistake 10»</source>
        <translation>a line such as &quot;+Fx Mistake 10&quot;</translation>
    </message>
    <message>
        <source>ошибки нет</source>
        <translation>no error</translation>
    </message>
    <message>
        <source>такого файла или папки нет</source>
        <translation>no such file or folder</translation>
    </message>
    <message>
        <source>нет прав доступа к файлу или его папке</source>
        <translation>no permission for the file or its folder</translation>
    </message>
    <message>
        <source>файловая система доступна только для чтения</source>
        <translation>the file system is read-only</translation>
    </message>
    <message>
        <source>на диске не осталось места</source>
        <translation>the disk is full</translation>
    </message>
    <message>
        <source>имя в пути длиннее, чем допускает файловая система</source>
        <translation>a name in the path is longer than the file system allows</translation>
    </message>
    <message>
        <source>путь длиннее %1 символов</source>
        <translation>the path is longer than %1 characters</translation>
    </message>
    <message>
        <source>это папка, а не файл</source>
        <translation>this is a folder, not a file</translation>
    </message>
    <message>
        <source>это устройство, канал (FIFO) или сокет, а не обычный файл</source>
        <translation>this is a device, a pipe (FIFO) or a socket, not a regular file</translation>
    </message>
    <message>
        <source>файл больше %1 МБ</source>
        <translation>the file is larger than %1 MB</translation>
    </message>
    <message>
        <source>не хватает памяти</source>
        <translation>not enough memory</translation>
    </message>
    <message>
        <source>не хватает памяти для %1</source>
        <translation>not enough memory for %1</translation>
    </message>
    <message>
        <source>примера</source>
        <translation>sample</translation>
    </message>
    <message>
        <source>примеров</source>
        <translation>samples</translation>
    </message>
    <message>
        <source>байта</source>
        <translation>byte</translation>
    </message>
    <message>
        <source>байт</source>
        <translation>bytes</translation>
    </message>
    <message>
        <source>ошибка системы %1 (%2)</source>
        <translation>system error %1 (%2)</translation>
    </message>
    <message>
        <source>текст начинается с метки порядка байтов</source>
        <translation>the text begins with a byte order mark</translation>
    </message>
    <message>
        <source>запятая стоит там, где должна быть десятичная точка</source>
        <translation>a comma stands where a decimal point belongs</translation>
    </message>
    <message>
        <source>неожиданный текст</source>
        <translation>unexpected text</translation>
    </message>
    <message>
        <source>число %1 больше количества записей после него (%2)</source>
        <translation>the number %1 is larger than the count of entries after it (%2)</translation>
    </message>
    <message>
        <source>число вне допустимого диапазона</source>
        <translation>the number is out of range</translation>
    </message>
    <message>
        <source>число бесконечно</source>
        <translation>the number is infinite</translation>
    </message>
    <message>
        <source>сеть содержит бесконечное или нечисловое значение, а такой файл не прочитает ни одна программа</source>
        <translation>the network holds an infinite or non-numeric value, and no program could read such a file</translation>
    </message>
    <message>
        <source>файл обрывается раньше времени</source>
        <translation>the file ends too early</translation>
    </message>
    <message>
        <source>у слоя %1 входов, а у слоя перед ним %2 нейронов</source>
        <translation>the layer has %1 inputs, but the layer before it has %2 neurons</translation>
    </message>
    <message>
        <source>неизвестная ошибка</source>
        <translation>unknown error</translation>
    </message>
    <message>
        <source>файл не удаётся открыть или прочитать</source>
        <translation>the file cannot be opened or read</translation>
    </message>
    <message>
        <source>файл не удаётся создать или записать</source>
        <translation>the file cannot be created or written</translation>
    </message>
    <message>
        <source>содержимое файла не подходит для этой программы или файл слишком велик</source>
        <translation>the file&apos;s contents do not suit this program, or the file is too large</translation>
    </message>
    <message>
        <source>неизвестная ошибка (код %1)</source>
        <translation>unknown error (code %1)</translation>
    </message>
    <message>
        <source>строка %1</source>
        <translation>line %1</translation>
    </message>
    <message>
        <source>, столбец %1</source>
        <translation>, column %1</translation>
    </message>
    <message>
        <source> (ожидалось: %1)</source>
        <translation> (expected: %1)</translation>
    </message>
    <message>
        <source>Не удалось открыть файл
%1

%2.</source>
        <translation>Cannot open the file
%1

%2.</translation>
    </message>
    <message>
        <source>Не удалось сохранить файл
%1

%2.</source>
        <translation>Cannot save the file
%1

%2.</translation>
    </message>
    <message>
        <source>В файле настроек
%1

разброс по %2 больше %3 %. Такие значения приняты, но показания датчика с ними теряют смысл.</source>
        <translation>In the settings file
%1

the spread of %2 is over %3 %. The values are taken, but the sensor readings lose their meaning with them.</translation>
    </message>
    <message>
        <source>строка %1: у примера %2 класс %3</source>
        <translation>line %1: sample %2 has class %3</translation>
    </message>
    <message>
        <source>, который не помещается в 8 бит; он прочитан как %1</source>
        <translation>, which does not fit in 8 bits; it is read as %1</translation>
    </message>
    <message>
        <source> и считается этим классом</source>
        <translation> and counts as that class</translation>
    </message>
    <message>
        <source>, вне 0–4</source>
        <translation>, outside 0–4</translation>
    </message>
    <message>
        <source>; он прочитан как %1</source>
        <translation>; it is read as %1</translation>
    </message>
    <message>
        <source>и ещё у %1 с классом, который не помещается в 8 бит или лежит вне 0–4</source>
        <translation>and %1 more with a class that does not fit in 8 bits or lies outside 0–4</translation>
    </message>
    <message>
        <source>Не у всех примеров класс от 0 до 4:
</source>
        <translation>Not every sample has a class from 0 to 4:
</translation>
    </message>
    <message>
        <source>.

Примеры с классом вне 0–4 не участвуют в обучении и проверке.</source>
        <translation>.

Samples with a class outside 0–4 take no part in training or checking.</translation>
    </message>
    <message>
        <source>В выборке
%1

</source>
        <translation>In the sample set
%1

</translation>
    </message>
    <message>
        <source>текст начинается с метки порядка байтов, которой в файле настроек не бывает</source>
        <translation>the text begins with a byte order mark, which a settings file never has</translation>
    </message>
    <message>
        <source>перед %1 стоят пробелы, а файл должен начинаться с него</source>
        <translation>spaces stand before %1, but the file must begin with it</translation>
    </message>
    <message>
        <source>строка начинается не с %1 (три строки — +Fx, +Fz и +My Mistake, в этом порядке)</source>
        <translation>the line does not begin with %1 (three lines: +Fx, +Fz and +My Mistake, in this order)</translation>
    </message>
    <message>
        <source>после %1 нет целого числа</source>
        <translation>no whole number after %1</translation>
    </message>
    <message>
        <source>разброс по %1 больше 4294967295</source>
        <translation>the spread of %1 is over 4294967295</translation>
    </message>
    <message>
        <source>разброс по %1 — не целое число; прочитана только целая часть</source>
        <translation>the spread of %1 is not a whole number; only the whole part is read</translation>
    </message>
    <message>
        <source>файл кончается раньше %1</source>
        <translation>the file ends before %1</translation>
    </message>
    <message>
        <source>строка %1: %2.</source>
        <translation>line %1: %2.</translation>
    </message>
    <message>
        <source> Разброс по %1 не прочитан и остался прежним.</source>
        <translation> The spread of %1 is not read and stays as it was.</translation>
    </message>
    <message>
        <source>Файл настроек
%1

прочитан не весь: </source>
        <translation>The settings file
%1

is not read in full: </translation>
    </message>
    <message>
        <source>в сети %1 слоёв — больше, чем может содержать файл такого размера: в память, отведённую для чтения, помещаются только первые %2</source>
        <translation>the network has %1 layers, more than a file of this size can hold: the memory set aside for reading holds only the first %2</translation>
    </message>
</context>
<context>
    <name>JogSpeed</name>
    <message>
        <source>16 шагов в секунду</source>
        <translation>16 steps a second</translation>
    </message>
    <message>
        <source>32 шага в секунду</source>
        <translation>32 steps a second</translation>
    </message>
    <message>
        <source>64 шага в секунду (по умолчанию)</source>
        <translation>64 steps a second (default)</translation>
    </message>
    <message>
        <source>128 шагов в секунду</source>
        <translation>128 steps a second</translation>
    </message>
    <message>
        <source>256 шагов в секунду</source>
        <translation>256 steps a second</translation>
    </message>
    <message>
        <source>1000 шагов в секунду</source>
        <translation>1000 steps a second</translation>
    </message>
</context>
<context>
    <name>Program</name>
    <message>
        <source>Макет ГЛЕМ на базе нейросети</source>
        <translation>GLEM neural network demonstrator</translation>
    </message>
</context>
<context>
    <name>SaveQuestions</name>
    <message>
        <source>Сохранить нейросеть?</source>
        <translation>Save the network?</translation>
    </message>
    <message>
        <source>Сохранить выборку?</source>
        <translation>Save the sample set?</translation>
    </message>
</context>
<context>
    <name>TAboutBox</name>
    <message>
        <source>О программе</source>
        <translation>About</translation>
    </message>
    <message>
        <source>Значок программы</source>
        <translation>The program&apos;s icon</translation>
    </message>
    <message>
        <source>Название программы</source>
        <translation>The program&apos;s name</translation>
    </message>
    <message>
        <source>Макет ГЛЕМ на базе нейросети</source>
        <translation>GLEM neural network demonstrator</translation>
    </message>
    <message>
        <source>Версия программы</source>
        <translation>The program&apos;s version</translation>
    </message>
    <message>
        <source>Для чего создана программа</source>
        <translation>What the program is for</translation>
    </message>
    <message>
        <source>Данная система создана автором для подтверждения состоятельности нейронных подходов при управлении робототехническими системами</source>
        <translation>The author built this system to show that neural approaches can control robotic systems</translation>
    </message>
    <message>
        <source>Закрыть окно (Enter, Escape)</source>
        <translation>Close the window (Enter, Escape)</translation>
    </message>
    <message>
        <source>OK</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>Версия %1</source>
        <translation>Version %1</translation>
    </message>
</context>
<context>
    <name>TConfigForm</name>
    <message>
        <source>Настройки</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>Случайная погрешность каждой составляющей показания, в процентах</source>
        <translation>The random error of each part of the reading, in percent</translation>
    </message>
    <message>
        <source>Погрешности датчика</source>
        <translation>Sensor errors</translation>
    </message>
    <message>
        <source>Погрешность боковой силы Fx, в процентах</source>
        <translation>The error of the side force Fx, in percent</translation>
    </message>
    <message>
        <source>Разброс по Fx (%)</source>
        <translation>Fx spread (%)</translation>
    </message>
    <message>
        <source>Погрешность осевой силы Fz, в процентах</source>
        <translation>The error of the axial force Fz, in percent</translation>
    </message>
    <message>
        <source>Разброс по Fz (%)</source>
        <translation>Fz spread (%)</translation>
    </message>
    <message>
        <source>Погрешность момента My, в процентах</source>
        <translation>The error of the moment My, in percent</translation>
    </message>
    <message>
        <source>Разброс по My (%)</source>
        <translation>My spread (%)</translation>
    </message>
    <message>
        <source>Целое число процентов; 0 — без погрешности</source>
        <translation>A whole number of percent; 0 for no error</translation>
    </message>
    <message>
        <source>0</source>
        <translation>0</translation>
    </message>
    <message>
        <source>Принять погрешности; следующее показание датчика учтёт их</source>
        <translation>Accept the errors; the next sensor reading uses them</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Введите число больше 0</source>
        <translation>Enter a number above 0</translation>
    </message>
</context>
<context>
    <name>TInputNumbElemForm</name>
    <message>
        <source>Введите длину выборки</source>
        <translation>Sample set size</translation>
    </message>
    <message>
        <source>Сколько случайных примеров создать</source>
        <translation>How many random samples to make</translation>
    </message>
    <message>
        <source>Введите длину</source>
        <translation>Enter the size</translation>
    </message>
    <message>
        <source>генерируемой выборки</source>
        <translation>of the generated set</translation>
    </message>
    <message>
        <source>Целое число; новая выборка заменит текущую</source>
        <translation>A whole number; the new set replaces the current one</translation>
    </message>
    <message>
        <source>Новые примеры добавляются в конец текущей выборки, а не заменяют её</source>
        <translation>The new samples go to the end of the current set instead of replacing it</translation>
    </message>
    <message>
        <source>Добавить к текущей выборке</source>
        <translation>Add to the current set</translation>
    </message>
    <message>
        <source>Среди новых примеров будут и примеры класса «Нет контакта» (свободный штифт)</source>
        <translation>The new samples include samples of the class &quot;No contact&quot; (a free peg)</translation>
    </message>
    <message>
        <source>Включить «Нет контакта»</source>
        <translation>Include &quot;No contact&quot;</translation>
    </message>
    <message>
        <source>Создать выборку из этого числа примеров</source>
        <translation>Make a set of this many samples</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Введите число больше 0</source>
        <translation>Enter a number above 0</translation>
    </message>
</context>
<context>
    <name>TInputParmForm</name>
    <message>
        <source>Задайте параметры</source>
        <translation>Set the parameters</translation>
    </message>
    <message>
        <source>Сколько нейронов будет в промежуточном слое новой сети</source>
        <translation>How many neurons the new network&apos;s hidden layer has</translation>
    </message>
    <message>
        <source>Введите количество нейронов</source>
        <translation>Enter the neuron count</translation>
    </message>
    <message>
        <source>промежуточного слоя</source>
        <translation>of the hidden layer</translation>
    </message>
    <message>
        <source>Целое число больше 0; чем больше нейронов, тем дольше обучение</source>
        <translation>A whole number above 0; more neurons train longer</translation>
    </message>
    <message>
        <source>Создать новую сеть с этим числом нейронов</source>
        <translation>Make a new network with this many neurons</translation>
    </message>
    <message>
        <source>&amp;OK</source>
        <translation>&amp;OK</translation>
    </message>
    <message>
        <source>Введите число больше 0</source>
        <translation>Enter a number above 0</translation>
    </message>
</context>
<context>
    <name>TLearnForm</name>
    <message>
        <source>Задайте состояние манипулятора</source>
        <translation>Set the manipulator&apos;s state</translation>
    </message>
    <message>
        <source>Класс, с которым показание войдёт в выборку</source>
        <translation>The class the reading joins the set with</translation>
    </message>
    <message>
        <source>Состояние</source>
        <translation>State</translation>
    </message>
    <message>
        <source>Класс 0: штырь ничего не касается или стоит на поверхности</source>
        <translation>Class 0: the peg touches nothing or stands on the surface</translation>
    </message>
    <message>
        <source>Контакт отстуствует</source>
        <translation>No contact</translation>
    </message>
    <message>
        <source>Класс 1: угол штыря на фаске</source>
        <translation>Class 1: the peg&apos;s corner is on the chamfer</translation>
    </message>
    <message>
        <source>Касание фаски</source>
        <translation>Chamfer contact</translation>
    </message>
    <message>
        <source>Класс 2: сторона штыря опирается на кромку отверстия</source>
        <translation>Class 2: the peg&apos;s side rests on the hole&apos;s edge</translation>
    </message>
    <message>
        <source>Одноточечный контакт</source>
        <translation>Contact at one point</translation>
    </message>
    <message>
        <source>Класс 3: штырь касается кромки и противоположной стенки</source>
        <translation>Class 3: the peg touches the edge and the opposite wall</translation>
    </message>
    <message>
        <source>Двухточечный контакт</source>
        <translation>Contact at two points</translation>
    </message>
    <message>
        <source>Класс 4: штырь заклинило в отверстии</source>
        <translation>Class 4: the peg is jammed in the hole</translation>
    </message>
    <message>
        <source>Заклинивание</source>
        <translation>Peg jammed</translation>
    </message>
    <message>
        <source>Добавить показание с выбранным классом в выборку</source>
        <translation>Add the reading with the chosen class to the set</translation>
    </message>
    <message>
        <source>&amp;Добавить</source>
        <translation>&amp;Add</translation>
    </message>
</context>
<context>
    <name>TMainForm</name>
    <message>
        <source>Макет ГЛЕМ на базе нейросети</source>
        <translation>GLEM neural network demonstrator</translation>
    </message>
    <message>
        <source>Сцена: штырь над деталью с отверстием. Красный — контакт, зелёный кружок — свободный угол, весь контур зелёный — штырь вставлен</source>
        <translation>The scene: a peg over a part with a hole. Red is contact, a green circle a free corner, an all-green outline an inserted peg</translation>
    </message>
    <message>
        <source>Как кнопки движения перемещают штырь</source>
        <translation>How the jog buttons move the peg</translation>
    </message>
    <message>
        <source>Режимы</source>
        <translation>Modes</translation>
    </message>
    <message>
        <source>Кнопки двигают штырь вдоль осей экрана</source>
        <translation>The buttons move the peg along the screen&apos;s axes</translation>
    </message>
    <message>
        <source>Режим X-Y</source>
        <translation>X-Y mode</translation>
    </message>
    <message>
        <source>Кнопки двигают штырь вдоль его собственной оси и поперёк неё</source>
        <translation>The buttons move the peg along its own axis and across it</translation>
    </message>
    <message>
        <source>Режим схвата</source>
        <translation>Gripper mode</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь движется вверх (в режиме схвата — вдоль своей оси, от отверстия)</source>
        <translation>Hold down: the peg moves up (in gripper mode along its axis, away from the hole)</translation>
    </message>
    <message>
        <source>&amp;Up</source>
        <translation>&amp;Up</translation>
    </message>
    <message>
        <source>Вверх (в режиме схвата — вдоль оси штыря). Держите кнопку мышью или клавишу «↑»; щелчок — один шаг.</source>
        <translation>Up (in gripper mode along the peg&apos;s axis). Hold the button with the mouse or the key &quot;↑&quot;; a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь движется влево (в режиме схвата — поперёк своей оси)</source>
        <translation>Hold down: the peg moves left (in gripper mode across its axis)</translation>
    </message>
    <message>
        <source>&amp;Left</source>
        <translation>&amp;Left</translation>
    </message>
    <message>
        <source>Влево (в режиме схвата — поперёк оси штыря). Держите кнопку мышью или клавишу «←»; щелчок — один шаг.</source>
        <translation>Left (in gripper mode across the peg&apos;s axis). Hold the button with the mouse or the key &quot;←&quot;; a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь поворачивается по часовой стрелке, верх отклоняется влево</source>
        <translation>Hold down: the peg turns clockwise, its top leaning left</translation>
    </message>
    <message>
        <source>&lt;</source>
        <translation>&lt;</translation>
    </message>
    <message>
        <source>Поворот: верх штыря наклоняется влево. Держите кнопку мышью или клавишу «,» («&lt;»); щелчок — один шаг.</source>
        <translation>Turn: the peg&apos;s top leans left. Hold the button with the mouse or the key &quot;,&quot; (&quot;&lt;&quot;); a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь поворачивается против часовой стрелки, верх отклоняется вправо</source>
        <translation>Hold down: the peg turns anticlockwise, its top leaning right</translation>
    </message>
    <message>
        <source>&gt;</source>
        <translation>&gt;</translation>
    </message>
    <message>
        <source>Поворот: верх штыря наклоняется вправо. Держите кнопку мышью или клавишу «.» («&gt;»); щелчок — один шаг.</source>
        <translation>Turn: the peg&apos;s top leans right. Hold the button with the mouse or the key &quot;.&quot; (&quot;&gt;&quot;); a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь движется вправо (в режиме схвата — поперёк своей оси)</source>
        <translation>Hold down: the peg moves right (in gripper mode across its axis)</translation>
    </message>
    <message>
        <source>&amp;Right</source>
        <translation>&amp;Right</translation>
    </message>
    <message>
        <source>Вправо (в режиме схвата — поперёк оси штыря). Держите кнопку мышью или клавишу «→»; щелчок — один шаг.</source>
        <translation>Right (in gripper mode across the peg&apos;s axis). Hold the button with the mouse or the key &quot;→&quot;; a click makes one step.</translation>
    </message>
    <message>
        <source>Держите нажатой: штырь движется вниз (в режиме схвата — вдоль своей оси, к отверстию)</source>
        <translation>Hold down: the peg moves down (in gripper mode along its axis, towards the hole)</translation>
    </message>
    <message>
        <source>&amp;Down</source>
        <translation>&amp;Down</translation>
    </message>
    <message>
        <source>Вниз (в режиме схвата — вдоль оси штыря). Держите кнопку мышью или клавишу «↓»; щелчок — один шаг.</source>
        <translation>Down (in gripper mode along the peg&apos;s axis). Hold the button with the mouse or the key &quot;↓&quot;; a click makes one step.</translation>
    </message>
    <message>
        <source>Класс контакта, который нейросеть распознала по показанию датчика во время движения</source>
        <translation>The contact class the network recognises from the sensor reading while the peg moves</translation>
    </message>
    <message>
        <source>Выход нейросети</source>
        <translation>Network output</translation>
    </message>
    <message>
        <source>Добавить текущее показание датчика в обучающую выборку с выбранным классом</source>
        <translation>Add the current sensor reading to the training set with the chosen class</translation>
    </message>
    <message>
        <source>&amp;Добавить</source>
        <translation>&amp;Add</translation>
    </message>
    <message>
        <source>&amp;Файл</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>&amp;Обучение</source>
        <translation>&amp;Training</translation>
    </message>
    <message>
        <source>&amp;Настройки</source>
        <translation>&amp;Settings</translation>
    </message>
    <message>
        <source>&amp;Вид</source>
        <translation>&amp;View</translation>
    </message>
    <message>
        <source>&amp;Масштаб</source>
        <translation>&amp;Scale</translation>
    </message>
    <message>
        <source>&amp;Помощь</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>&amp;Новая сеть...</source>
        <translation>&amp;New network...</translation>
    </message>
    <message>
        <source>&amp;Открыть сеть...</source>
        <translation>&amp;Open network...</translation>
    </message>
    <message>
        <source>&amp;Сохранить сеть</source>
        <translation>&amp;Save network</translation>
    </message>
    <message>
        <source>Сохранить сеть &amp;как...</source>
        <translation>Save network &amp;as...</translation>
    </message>
    <message>
        <source>&amp;Выход</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>&amp;Обучить по выборке...</source>
        <translation>&amp;Train on the set...</translation>
    </message>
    <message>
        <source>&amp;Генерировать новую выборку...</source>
        <translation>&amp;Generate a new set...</translation>
    </message>
    <message>
        <source>&amp;Открыть выборку...</source>
        <translation>&amp;Open sample set...</translation>
    </message>
    <message>
        <source>&amp;Сохранить выборку...</source>
        <translation>&amp;Save sample set...</translation>
    </message>
    <message>
        <source>Сохранить выборку &amp;как...</source>
        <translation>Save sample set &amp;as...</translation>
    </message>
    <message>
        <source>&amp;Точность датчика...</source>
        <translation>Sensor &amp;accuracy...</translation>
    </message>
    <message>
        <source>&amp;Сохранить настройки...</source>
        <translation>&amp;Save settings...</translation>
    </message>
    <message>
        <source>&amp;Загрузить настройки...</source>
        <translation>&amp;Load settings...</translation>
    </message>
    <message>
        <source>&amp;Проверка сети</source>
        <translation>Network &amp;check</translation>
    </message>
    <message>
        <source>&amp;Карта решений</source>
        <translation>&amp;Decision map</translation>
    </message>
    <message>
        <source>П&amp;оказания датчика</source>
        <translation>Sensor &amp;readings</translation>
    </message>
    <message>
        <source>100 %</source>
        <translation>100 %</translation>
    </message>
    <message>
        <source>150 %</source>
        <translation>150 %</translation>
    </message>
    <message>
        <source>200 %</source>
        <translation>200 %</translation>
    </message>
    <message>
        <source>300 %</source>
        <translation>300 %</translation>
    </message>
    <message>
        <source>&amp;Контрастная сцена</source>
        <translation>High-&amp;contrast scene</translation>
    </message>
    <message>
        <source>&amp;Справка</source>
        <translation>&amp;Help contents</translation>
    </message>
    <message>
        <source>&amp;Выборка</source>
        <translation>Sample s&amp;et</translation>
    </message>
    <message>
        <source>Отменить изменение выборки</source>
        <translation>Undo the change of the set</translation>
    </message>
    <message>
        <source>Ctrl+Z</source>
        <translation>Ctrl+Z</translation>
    </message>
    <message>
        <source>Повторить изменение выборки</source>
        <translation>Redo the change of the set</translation>
    </message>
    <message>
        <source>Ctrl+Y</source>
        <translation>Ctrl+Y</translation>
    </message>
    <message>
        <source>Не выбирать состояние при разметке</source>
        <translation>Do not preselect the state when labelling</translation>
    </message>
    <message>
        <source>&amp;О программе...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>Новая &amp;многослойная сеть...</source>
        <translation>New &amp;multilayer network...</translation>
    </message>
    <message>
        <source>Новая сеть с несколькими промежуточными слоями, например 3-8-8-6</source>
        <translation>A new network with several hidden layers, such as 3-8-8-6</translation>
    </message>
    <message>
        <source>&amp;Параметры обучения...</source>
        <translation>Training &amp;parameters...</translation>
    </message>
    <message>
        <source>Функция активации, скорость обучения, инерция, крутизна и допуск; действуют до конца сеанса</source>
        <translation>The activation, learning rate, momentum, gain and tolerance; they hold until the session ends</translation>
    </message>
    <message>
        <source>&amp;Устройство сети</source>
        <translation>&amp;Network structure</translation>
    </message>
</context>
</TS>
