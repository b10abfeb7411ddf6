<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>CPyProfile</name>
    <message>
        <source>to_frame() needs pandas (Debian: python3-pandas)</source>
        <translation>to_frame() trenger pandas (Debian: python3-pandas)</translation>
    </message>
    <message>
        <source>invalid lookup &apos;%1&apos;: give one of %2</source>
        <translation>ugyldig oppslag &apos;%1&apos;: oppgi ett av %2</translation>
    </message>
    <message>
        <source>invalid travel mode &apos;%1&apos;: give one of %2</source>
        <translation>ugyldig reisemåte &apos;%1&apos;: oppgi én av %2</translation>
    </message>
</context>
<context>
    <name>CPySurfaceDb</name>
    <message>
        <source>lat and lon differ in shape: %1 and %2</source>
        <translation>lat og lon har ulik form: %1 og %2</translation>
    </message>
</context>
<context>
    <name>CPyTrack</name>
    <message>
        <source>a polyline is an array of rows of lat, lon and optionally time and elevation, or a structured array with the fields lat and lon</source>
        <translation>en polylinje er en tabell med rader av lat, lon og eventuelt tid og høyde, eller en strukturert tabell med feltene lat og lon</translation>
    </message>
    <message>
        <source>a structured array of points needs the fields lat and lon, in one dimension</source>
        <translation>en strukturert tabell av punkter trenger feltene lat og lon, i én dimensjon</translation>
    </message>
</context>
</TS>
