<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fi">
<context>
    <name>FatalError</name>
    <message>
        <source>out of memory</source>
        <translation>muisti loppui</translation>
    </message>
    <message>
        <source>an unexpected error</source>
        <translation>odottamaton virhe</translation>
    </message>
</context>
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
        <source>cannot write to standard output</source>
        <translation>vakiotulosteeseen ei voi kirjoittaa</translation>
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
        <translation>Käyttö: %1 [-iconic | -maximized] [TOOLKIT-VALITSIN]...
Näyttää paikallisen ajan pienen ikkunan otsikkopalkissa. Ikkunassa on myös
päivämääräkenttä, joka avaa kuukausikalenterin, sekä kuva.

  -iconic             käynnistä pienennettynä ottamatta kohdistusta
  -maximized          käynnistä suurennettuna
  -display DISPLAY    käytä tätä X-näyttöä $DISPLAY-muuttujan näytön sijaan
  -geometry +X+Y      avaa ikkuna tähän kohtaan; sen koko pysyy ennallaan
  -name NAME          käytä tätä nimeä instanssina ikkunan X-luokassa
  -platform NAME      käytä tätä toolkitin ikkunajärjestelmää: xcb tai wayland
  --help              näytä tämä ohje ja lopeta
  --version           näytä versio ja lopeta

Aika kirjoitetaan LC_ALL-, LC_TIME- tai LANG-muuttujan lokaalin muodossa, ja se
seuraa tiedostojen $XDG_CONFIG_HOME/locale.conf (~/.config/locale.conf, jos
XDG_CONFIG_HOME puuttuu tai on suhteellinen) ja /etc/locale.conf muutoksia.
Ikkuna skaalautuu näytön tiheyden mukaan (Xft/DPI, muuten Xft.dpi, muuten 96);
toolkitin omat skaalausmuuttujat, muun muassa QT_FONT_DPI, jätetään huomiotta.
X-näyttöä käytetään, jos sellaiseen saadaan yhteys, muuten Wayland-näyttöä.
Paluuarvo: 0, kun ikkuna on suljettu, 1, kun sitä ei voida näyttää.
Lisää ohjesivulla: man %1
</translation>
    </message>
</context>
<context>
    <name>Platform</name>
    <message>
        <source>lost the connection to the Wayland display &quot;%1&quot;</source>
        <translation>yhteys Wayland-näyttöön ”%1” katkesi</translation>
    </message>
    <message>
        <source>lost the connection to the display &quot;%1&quot;</source>
        <translation>yhteys näyttöön ”%1” katkesi</translation>
    </message>
    <message>
        <source>the display &quot;%1&quot; has %2-bit colour; this program needs a TrueColor visual of 15 bits or more</source>
        <translation>näytössä ”%1” on %2-bittinen väri; tämä ohjelma tarvitsee vähintään 15-bittisen TrueColor-visualin</translation>
    </message>
</context>
<context>
    <name>Regional</name>
    <message>
        <source>no inotify watch to be had; the locale files are checked every %1 seconds instead</source>
        <translation>inotify-valvontaa ei saatu; lokaalitiedostot tarkistetaan sen sijaan %1 sekunnin välein</translation>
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
    <message>
        <source>does not run setuid or setgid</source>
        <translation>ei toimi setuid- tai setgid-ohjelmana</translation>
    </message>
    <message>
        <source>no screen to show the window on</source>
        <translation>ei näyttöä, jolla ikkunan voisi näyttää</translation>
    </message>
    <message>
        <source>cannot start the window system%1: %2</source>
        <translation>ikkunajärjestelmää%1 ei voi käynnistää: %2</translation>
    </message>
    <message>
        <source>(and %1 more like it)</source>
        <translation>(ja lisää samanlaisia: %1)</translation>
    </message>
    <message>
        <source>(and %1 more messages of other kinds)</source>
        <translation>(ja lisää muunlaisia viestejä: %1)</translation>
    </message>
    <message>
        <source>cannot start a thread</source>
        <translation>säiettä ei voi käynnistää</translation>
    </message>
    <message>
        <source>cannot start a thread (%1)</source>
        <translation>säiettä ei voi käynnistää (%1)</translation>
    </message>
</context>
</TS>
