<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="ru_RU">
<context>
    <name>LumosetModel</name>
    <message>
        <source>Нет картинки!</source>
        <translation>No picture!</translation>
    </message>
    <message>
        <source>{1}  стандарт  {2} Байт</source>
        <extracomment>The info line of a picture of 4:3: {1} its size in pixels (800x600), {2} its file&apos;s size in bytes (98.304)</extracomment>
        <translation>{1}  4:3  {2} bytes</translation>
    </message>
    <message>
        <source>{1}  не стандарт  {2} Байт</source>
        <extracomment>The info line of a picture of any other ratio than 4:3: {1} its size in pixels, {2} its file&apos;s size in bytes</extracomment>
        <translation>{1}  not 4:3  {2} bytes</translation>
    </message>
    <message>
        <source>.</source>
        <extracomment>What stands between the groups of three digits of a file size (1.234.567)</extracomment>
        <translation>,</translation>
    </message>
    <message>
        <source>Текущее</source>
        <extracomment>The item of the resolution list that stands for the display&apos;s own resolution</extracomment>
        <translation>Current</translation>
    </message>
</context>
<context>
    <name>lumora::ListFileDialog</name>
    <message>
        <source>Файлы списка (*.iml)</source>
        <translation>List files (*.iml)</translation>
    </message>
</context>
<context>
    <name>lumora::MainWindow</name>
    <message>
        <source>Включить</source>
        <translation>Enable</translation>
    </message>
    <message>
        <source>Выключить</source>
        <translation>Disable</translation>
    </message>
    <message>
        <source>Опции</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Выход</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>Атрибут размещения:</source>
        <translation>Placement:</translation>
    </message>
    <message>
        <source>По центру</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>Рядом</source>
        <translation>Tile</translation>
    </message>
    <message>
        <source>Растянуть</source>
        <translation>Stretch</translation>
    </message>
    <message>
        <source>Лучший вид</source>
        <translation>Best fit</translation>
    </message>
    <message>
        <source>Загрузить</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>Сохранить</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>Очистить список</source>
        <translation>Clear list</translation>
    </message>
    <message>
        <source>Демонстрация</source>
        <translation>Demonstration</translation>
    </message>
    <message>
        <source>Конвертировать в Bitmap</source>
        <translation>Convert to Bitmap</translation>
    </message>
    <message>
        <source>Конвертировать в Jpeg</source>
        <translation>Convert to JPEG</translation>
    </message>
    <message>
        <source>Удалить файл</source>
        <translation>Delete file</translation>
    </message>
    <message>
        <source>Добавить все</source>
        <translation>Add all</translation>
    </message>
    <message>
        <source>Добавить выбранные</source>
        <translation>Add selected</translation>
    </message>
    <message>
        <source>Удалить текущую картинку</source>
        <translation>Remove first selected</translation>
    </message>
    <message>
        <source>Удалить выбранные картинки</source>
        <translation>Remove selected pictures</translation>
    </message>
    <message>
        <source>Изменить путь к выбранным картинкам</source>
        <translation>Change path of selected pictures</translation>
    </message>
    <message>
        <source>Без названия.iml</source>
        <translation>Untitled.iml</translation>
    </message>
    <message>
        <source>Включить смену обоев: перемешать список и показать первую картинку</source>
        <translation>Switch the rotation on: shuffle the list and show its first picture</translation>
    </message>
    <message>
        <source>Выключить смену обоев</source>
        <translation>Switch the rotation off</translation>
    </message>
    <message>
        <source>Как новые картинки получают размещение и для какого разрешения</source>
        <translation>How new pictures get their placement, and for which resolution</translation>
    </message>
    <message>
        <source>Закрыть программу</source>
        <translation>Close the program</translation>
    </message>
    <message>
        <source>Выбранные картинки по центру, в своём размере</source>
        <translation>Selected pictures in the centre, at their own size</translation>
    </message>
    <message>
        <source>Выбранные картинки рядом, повторяя их от левого верхнего угла</source>
        <translation>Selected pictures tiled from the top left corner</translation>
    </message>
    <message>
        <source>Выбранные картинки растянуть на весь экран</source>
        <translation>Selected pictures stretched over the whole screen</translation>
    </message>
    <message>
        <source>Выбранные картинки как можно крупнее, без искажений, на чёрном</source>
        <translation>Selected pictures as large as they fit, undistorted, on black</translation>
    </message>
    <message>
        <source>Заменить список картинок списком из файла .iml</source>
        <translation>Replace the picture list with one from a .iml file</translation>
    </message>
    <message>
        <source>Записать список картинок в файл .iml</source>
        <translation>Write the picture list to a .iml file</translation>
    </message>
    <message>
        <source>Убрать из списка все картинки</source>
        <translation>Remove every picture from the list</translation>
    </message>
    <message>
        <source>Показать выбранную картинку на весь экран, как её разместит смена обоев</source>
        <translation>Show the selected picture on the whole screen as the rotation will place it</translation>
    </message>
    <message>
        <source>Список пуст: включать нечего</source>
        <translation>Empty list: nothing to switch on</translation>
    </message>
    <message>
        <source>Обои меняются, картинок: %1</source>
        <translation>Rotation on, pictures: %1</translation>
    </message>
    <message>
        <source>Обои больше не меняются</source>
        <translation>Rotation off</translation>
    </message>
    <message>
        <source>Назад</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>Дальше</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>Пауза</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>Предыдущая картинка: показать ту, что была перед текущей</source>
        <translation>Previous picture: show the one before the current one</translation>
    </message>
    <message>
        <source>Следующая картинка: показать её сейчас, как при следующем входе</source>
        <translation>Next picture: show it now, as the next logon would</translation>
    </message>
    <message>
        <source>Продолжить</source>
        <translation>Resume</translation>
    </message>
    <message>
        <source>Продолжить смену обоев: при входе снова новая картинка</source>
        <translation>Resume the rotation: a new picture at every logon again</translation>
    </message>
    <message>
        <source>Пауза: оставить эту картинку, пока пауза не снята</source>
        <translation>Pause: keep this picture until the rotation is resumed</translation>
    </message>
    <message>
        <source> (пауза)</source>
        <translation> (paused)</translation>
    </message>
    <message>
        <source>Пропущено картинок: %1</source>
        <translation>Pictures passed over: %1</translation>
    </message>
    <message>
        <source>Картинка будет показана при входе</source>
        <translation>Shown at the next logon</translation>
    </message>
    <message>
        <source>Смена обоев на паузе</source>
        <translation>The rotation is paused</translation>
    </message>
    <message>
        <source>Смена обоев продолжается</source>
        <translation>The rotation goes on</translation>
    </message>
</context>
<context>
    <name>lumora::OptionsDialog</name>
    <message>
        <source>Опции</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>Атрибут добавляемого файла</source>
        <translation>Placement of added pictures</translation>
    </message>
    <message>
        <source>Всегда по центру</source>
        <translation>Always centre</translation>
    </message>
    <message>
        <source>Всегда рядом</source>
        <translation>Always tile</translation>
    </message>
    <message>
        <source>Всегда растянуть</source>
        <translation>Always stretch</translation>
    </message>
    <message>
        <source>Лучший вид</source>
        <translation>Best fit</translation>
    </message>
    <message>
        <source>От разрешения</source>
        <translation>By resolution</translation>
    </message>
    <message>
        <source>Показывать размер</source>
        <translation>Show size</translation>
    </message>
    <message>
        <source>Разрешение:</source>
        <translation>Resolution:</translation>
    </message>
    <message>
        <source>Стандарт</source>
        <translation>Default</translation>
    </message>
    <message>
        <source>Отмена</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>Принять</source>
        <translation>Accept</translation>
    </message>
    <message>
        <source>Смена обоев</source>
        <translation>Change the wallpaper</translation>
    </message>
    <message>
        <source>при входе в систему</source>
        <translation>at logon</translation>
    </message>
    <message>
        <source>каждые</source>
        <translation>every</translation>
    </message>
    <message>
        <source>каждые N минут</source>
        <translation>every N minutes</translation>
    </message>
    <message>
        <source>И на экране блокировки</source>
        <translation>And on the lock screen</translation>
    </message>
    <message>
        <source>Несколько мониторов</source>
        <translation>Several monitors</translation>
    </message>
    <message>
        <source>Одна картинка на всех мониторах</source>
        <translation>One picture on all monitors</translation>
    </message>
    <message>
        <source>Своя картинка на каждом мониторе</source>
        <translation>A picture of its own on each monitor</translation>
    </message>
    <message>
        <source>минут</source>
        <translation>minutes</translation>
    </message>
</context>
<context>
    <name>lumora::PictureListTableModel</name>
    <message>
        <source>Имя</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>Атр.</source>
        <translation>Placement</translation>
    </message>
    <message>
        <source>Тип</source>
        <translation>Type</translation>
    </message>
    <message>
        <source>Размер</source>
        <translation>Size</translation>
    </message>
</context>
<context>
    <name>lumora::ProgressDialog</name>
    <message>
        <source>Работа...</source>
        <translation>Working...</translation>
    </message>
    <message>
        <source>Отменить!!!</source>
        <translation>Cancel</translation>
    </message>
</context>
</TS>
