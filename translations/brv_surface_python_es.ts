<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="es_ES">
<context>
    <name>CPyProfile</name>
    <message>
        <source>to_frame() needs pandas (Debian: python3-pandas)</source>
        <translation>to_frame() necesita pandas (Debian: python3-pandas)</translation>
    </message>
    <message>
        <source>invalid lookup &apos;%1&apos;: give one of %2</source>
        <translation>consulta &apos;%1&apos; no válida: indique una de %2</translation>
    </message>
    <message>
        <source>invalid travel mode &apos;%1&apos;: give one of %2</source>
        <translation>modo de desplazamiento &apos;%1&apos; no válido: indique uno de %2</translation>
    </message>
</context>
<context>
    <name>CPySurfaceDb</name>
    <message>
        <source>lat and lon differ in shape: %1 and %2</source>
        <translation>lat y lon tienen formas distintas: %1 y %2</translation>
    </message>
</context>
<context>
    <name>CPyTrack</name>
    <message>
        <source>a polyline is an array of rows of lat, lon and optionally time and elevation, or a structured array with the fields lat and lon</source>
        <translation>una polilínea es un array de filas de lat, lon y opcionalmente hora y altitud, o un array estructurado con los campos lat y lon</translation>
    </message>
    <message>
        <source>a structured array of points needs the fields lat and lon, in one dimension</source>
        <translation>un array estructurado de puntos necesita los campos lat y lon, en una dimensión</translation>
    </message>
</context>
</TS>
