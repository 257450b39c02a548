<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es">
<context>
    <name>FatalError</name>
    <message>
        <source>out of memory</source>
        <translation>memoria insuficiente</translation>
    </message>
    <message>
        <source>an unexpected error</source>
        <translation>un error inesperado</translation>
    </message>
</context>
<context>
    <name>Form1</name>
    <message>
        <source>Picture</source>
        <translation>Imagen</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Fecha</translation>
    </message>
    <message>
        <source>A date from 1900-01-01 to 2050-01-01; F4 opens the calendar</source>
        <translation>Una fecha del 1900-01-01 al 2050-01-01; F4 abre el calendario</translation>
    </message>
</context>
<context>
    <name>InformationOptions</name>
    <message>
        <source>cannot write to standard output</source>
        <translation>no se puede escribir en la salida estándar</translation>
    </message>
    <message>
        <source>Usage: %1 [-iconic | -maximized] [TOOLKIT-OPTION]...
Shows the local time in the title bar of a small window, with a date field that
opens a month calendar and a picture.

  -iconic             start minimised, without taking the focus
  -maximized          start maximised
  -display DISPLAY    use this X display instead of $DISPLAY
  -geometry +X+Y      open the window at this place; its size stays as it is
  -name NAME          use this name as the instance in the window&apos;s X class
  -platform NAME      use this window system of the toolkit: xcb or wayland
  --help              show this help and exit
  --version           show the version and exit

The time is written in the format of the locale in LC_ALL, LC_TIME or LANG, and
follows changes to $XDG_CONFIG_HOME/locale.conf (~/.config/locale.conf where
XDG_CONFIG_HOME is unset or relative) and /etc/locale.conf.
The window scales to the display&apos;s density (Xft/DPI, else Xft.dpi, else 96);
the toolkit&apos;s own scale variables, QT_FONT_DPI among them, are ignored.
An X display is used where one can be reached, else a Wayland one.
Exit status: 0 once the window is closed, 1 when it cannot be shown.
More in the manual page: man %1
</source>
        <translation>Uso: %1 [-iconic | -maximized] [OPCIÓN-DEL-TOOLKIT]...
Muestra la hora local en la barra de título de una ventana pequeña, con un campo
de fecha que abre un calendario mensual, y una imagen.

  -iconic             iniciar minimizada, sin tomar el foco
  -maximized          iniciar maximizada
  -display DISPLAY    usar esta pantalla X en lugar de $DISPLAY
  -geometry +X+Y      abrir la ventana en este lugar; su tamaño no cambia
  -name NAME          usar este nombre de instancia en la clase X de la ventana
  -platform NAME      usar este sistema de ventanas del toolkit: xcb o wayland
  --help              mostrar esta ayuda y salir
  --version           mostrar la versión y salir

La hora se escribe en el formato de la configuración regional de LC_ALL,
LC_TIME o LANG, y sigue los cambios de $XDG_CONFIG_HOME/locale.conf
(~/.config/locale.conf si XDG_CONFIG_HOME no está definida o es relativa) y de
/etc/locale.conf.
La ventana se adapta a la densidad de la pantalla (Xft/DPI, si no Xft.dpi, si
no 96); las variables de escala propias del toolkit, QT_FONT_DPI entre ellas,
se ignoran.
Se usa una pantalla X si se puede alcanzar alguna; si no, una pantalla Wayland.
Estado de salida: 0 una vez cerrada la ventana, 1 si no se puede mostrar.
Más información en la página del manual: man %1
</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>lost the connection to the Wayland display &quot;%1&quot;</source>
        <translation>se perdió la conexión con la pantalla Wayland «%1»</translation>
    </message>
    <message>
        <source>lost the connection to the display &quot;%1&quot;</source>
        <translation>se perdió la conexión con la pantalla «%1»</translation>
    </message>
    <message>
        <source>the display &quot;%1&quot; has %2-bit colour; this program needs a TrueColor visual of 15 bits or more</source>
        <translation>la pantalla «%1» tiene color de %2 bits; este programa necesita un visual TrueColor de 15 bits o más</translation>
    </message>
</context>
<context>
    <name>Regional</name>
    <message>
        <source>no inotify watch to be had; the locale files are checked every %1 seconds instead</source>
        <translation>no hay ninguna vigilancia inotify disponible; los archivos de configuración regional se comprueban cada %1 segundos en su lugar</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>too few files may be open at once (ulimit -n %1): the program needs %2</source>
        <translation>se pueden abrir muy pocos archivos a la vez (ulimit -n %1): el programa necesita %2</translation>
    </message>
    <message>
        <source>too little memory may be used (ulimit -v %1): the program needs %2 MB more</source>
        <translation>se puede usar muy poca memoria (ulimit -v %1): el programa necesita %2 MB más</translation>
    </message>
    <message>
        <source>cannot open the Wayland display: XDG_RUNTIME_DIR is not set</source>
        <translation>no se puede abrir la pantalla Wayland: XDG_RUNTIME_DIR no está definida</translation>
    </message>
    <message>
        <source>cannot open the Wayland display &quot;%1&quot;</source>
        <translation>no se puede abrir la pantalla Wayland «%1»</translation>
    </message>
    <message>
        <source>cannot open the display: DISPLAY is not set</source>
        <translation>no se puede abrir la pantalla: DISPLAY no está definida</translation>
    </message>
    <message>
        <source>cannot open the display &quot;%1&quot;</source>
        <translation>no se puede abrir la pantalla «%1»</translation>
    </message>
    <message>
        <source>, nor the Wayland display &quot;%1&quot;</source>
        <translation>, ni la pantalla Wayland «%1»</translation>
    </message>
    <message>
        <source>does not run setuid or setgid</source>
        <translation>no se ejecuta con setuid ni setgid</translation>
    </message>
    <message>
        <source>no screen to show the window on</source>
        <translation>no hay ninguna pantalla en la que mostrar la ventana</translation>
    </message>
    <message>
        <source>cannot start the window system%1: %2</source>
        <translation>no se puede iniciar el sistema de ventanas%1: %2</translation>
    </message>
    <message>
        <source>(and %1 more like it)</source>
        <translation>(y %1 más como este)</translation>
    </message>
    <message>
        <source>(and %1 more messages of other kinds)</source>
        <translation>(y más mensajes de otros tipos: %1)</translation>
    </message>
    <message>
        <source>cannot start a thread</source>
        <translation>no se puede iniciar un hilo</translation>
    </message>
    <message>
        <source>cannot start a thread (%1)</source>
        <translation>no se puede iniciar un hilo (%1)</translation>
    </message>
</context>
</TS>
