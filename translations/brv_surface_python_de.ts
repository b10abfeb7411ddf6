<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>CPyProfile</name>
    <message>
        <source>to_frame() needs pandas (Debian: python3-pandas)</source>
        <translation>to_frame() braucht pandas (Debian: python3-pandas)</translation>
    </message>
    <message>
        <source>invalid lookup &apos;%1&apos;: give one of %2</source>
        <translation>ungültige Abfrage &apos;%1&apos;: eine von %2 angeben</translation>
    </message>
    <message>
        <source>invalid travel mode &apos;%1&apos;: give one of %2</source>
        <translation>ungültige Fortbewegungsart &apos;%1&apos;: eine von %2 angeben</translation>
    </message>
</context>
<context>
    <name>CPySurfaceDb</name>
    <message>
        <source>lat and lon differ in shape: %1 and %2</source>
        <translation>lat und lon haben verschiedene Formen: %1 und %2</translation>
    </message>
</context>
<context>
    <name>CPyTrack</name>
    <message>
        <source>a polyline is an array of rows of lat, lon and optionally time and elevation, or a structured array with the fields lat and lon</source>
        <translation>eine Polylinie ist ein Array aus Zeilen von lat, lon und wahlweise Zeit und Höhe, oder ein strukturiertes Array mit den Feldern lat und lon</translation>
    </message>
    <message>
        <source>a structured array of points needs the fields lat and lon, in one dimension</source>
        <translation>ein strukturiertes Array von Punkten braucht die Felder lat und lon, in einer Dimension</translation>
    </message>
</context>
</TS>
