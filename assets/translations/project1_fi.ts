<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi">
<context>
    <name>Form1</name>
    <message>
        <source>Picture</source>
        <translation>Kuva</translation>
    </message>
    <message>
        <source>Date</source>
        <translation>Päivämäärä</translation>
    </message>
    <message>
        <source>A date from 1900-01-01 to 2050-01-01; F4 opens the calendar</source>
        <translation>Päivämäärä väliltä 1900-01-01–2050-01-01; F4 avaa kalenterin</translation>
    </message>
</context>
<context>
    <name>InformationOptions</name>
    <message>
        <source>Usage: %1 [-iconic | -maximized] [TOOLKIT-OPTION]...
Shows the local time in the title bar of a small window, with a date field that
opens a month calendar and a picture.

  -iconic             start minimised, without taking the focus
  -maximized          start maximised
  -display DISPLAY    use this X display instead of $DISPLAY
  -platform NAME      use this window system of the toolkit: xcb or wayland
  --help              show this help and exit
  --version           show the version and exit

The time is written in the format of the locale in LC_ALL, LC_TIME or LANG, and
follows changes to ~/.config/locale.conf and /etc/locale.conf.
An X display is used where one can be reached, else a Wayland one.
Exit status: 0 once the window is closed, 1 when it cannot be shown.
More in the manual page: man %1
</source>
        <translation>Käyttö: %1 [-iconic | -maximized] [TOOLKIT-VALITSIN]...
Näyttää paikallisen ajan pienen ikkunan otsikkopalkissa. Ikkunassa on myös
päivämääräkenttä, joka avaa kuukausikalenterin, sekä kuva.

  -iconic             käynnistä pienennettynä ottamatta kohdistusta
  -maximized          käynnistä suurennettuna
  -display DISPLAY    käytä tätä X-näyttöä $DISPLAY-muuttujan näytön sijaan
  -platform NAME      käytä tätä toolkitin ikkunajärjestelmää: xcb tai wayland
  --help              näytä tämä ohje ja lopeta
  --version           näytä versio ja lopeta

Aika kirjoitetaan LC_ALL-, LC_TIME- tai LANG-muuttujan lokaalin muodossa, ja se
seuraa tiedostojen ~/.config/locale.conf ja /etc/locale.conf muutoksia.
X-näyttöä käytetään, jos sellaiseen saadaan yhteys, muuten Wayland-näyttöä.
Paluuarvo: 0, kun ikkuna on suljettu, 1, kun sitä ei voida näyttää.
Lisää ohjesivulla: man %1
</translation>
    </message>
    <message>
        <source>cannot write to standard output</source>
        <translation>vakiotulosteeseen ei voi kirjoittaa</translation>
    </message>
</context>
<context>
    <name>Startup</name>
    <message>
        <source>too few files may be open at once (ulimit -n %1): the program needs %2</source>
        <translation>liian vähän tiedostoja saa olla auki yhtä aikaa (ulimit -n %1): ohjelma tarvitsee %2</translation>
    </message>
    <message>
        <source>too little memory may be used (ulimit -v %1): the program needs %2 MB more</source>
        <translation>liian vähän muistia saa käyttää (ulimit -v %1): ohjelma tarvitsee %2 Mt lisää</translation>
    </message>
    <message>
        <source>cannot start a thread (ulimit -u %1): %2</source>
        <translation>säiettä ei voi käynnistää (ulimit -u %1): %2</translation>
    </message>
    <message>
        <source>cannot start a thread: %1</source>
        <translation>säiettä ei voi käynnistää: %1</translation>
    </message>
    <message>
        <source>%1: cannot start the window system%2: %3</source>
        <translation>%1: ikkunajärjestelmää%2 ei voi käynnistää: %3</translation>
    </message>
    <message>
        <source>cannot open the Wayland display: XDG_RUNTIME_DIR is not set</source>
        <translation>Wayland-näyttöä ei voi avata: XDG_RUNTIME_DIR ei ole asetettu</translation>
    </message>
    <message>
        <source>cannot open the Wayland display &quot;%1&quot;</source>
        <translation>Wayland-näyttöä ”%1” ei voi avata</translation>
    </message>
    <message>
        <source>cannot open the display: DISPLAY is not set</source>
        <translation>näyttöä ei voi avata: DISPLAY ei ole asetettu</translation>
    </message>
    <message>
        <source>cannot open the display &quot;%1&quot;</source>
        <translation>näyttöä ”%1” ei voi avata</translation>
    </message>
    <message>
        <source>, nor the Wayland display &quot;%1&quot;</source>
        <translation>, eikä Wayland-näyttöä ”%1”</translation>
    </message>
</context>
</TS>
