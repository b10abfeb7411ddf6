<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>CPyProfile</name>
    <message>
        <source>to_frame() needs pandas (Debian: python3-pandas)</source>
        <translation>to_frame() richiede pandas (Debian: python3-pandas)</translation>
    </message>
    <message>
        <source>invalid lookup &apos;%1&apos;: give one of %2</source>
        <translation>ricerca &apos;%1&apos; non valida: indicare una tra %2</translation>
    </message>
    <message>
        <source>invalid travel mode &apos;%1&apos;: give one of %2</source>
        <translation>modo di spostamento &apos;%1&apos; non valido: indicare uno tra %2</translation>
    </message>
</context>
<context>
    <name>CPySurfaceDb</name>
    <message>
        <source>lat and lon differ in shape: %1 and %2</source>
        <translation>lat e lon hanno forme diverse: %1 e %2</translation>
    </message>
</context>
<context>
    <name>CPyTrack</name>
    <message>
        <source>a polyline is an array of rows of lat, lon and optionally time and elevation, or a structured array with the fields lat and lon</source>
        <translation>una polilinea è un array di righe di lat, lon e facoltativamente ora e quota, o un array strutturato con i campi lat e lon</translation>
    </message>
    <message>
        <source>a structured array of points needs the fields lat and lon, in one dimension</source>
        <translation>un array strutturato di punti richiede i campi lat e lon, in una dimensione</translation>
    </message>
</context>
</TS>
