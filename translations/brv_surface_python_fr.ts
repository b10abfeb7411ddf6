<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CPyProfile</name>
    <message>
        <source>to_frame() needs pandas (Debian: python3-pandas)</source>
        <translation>to_frame() a besoin de pandas (Debian : python3-pandas)</translation>
    </message>
    <message>
        <source>invalid lookup &apos;%1&apos;: give one of %2</source>
        <translation>recherche &apos;%1&apos; non valide : indiquez l&apos;une de %2</translation>
    </message>
    <message>
        <source>invalid travel mode &apos;%1&apos;: give one of %2</source>
        <translation>mode de déplacement &apos;%1&apos; non valide : indiquez l&apos;un de %2</translation>
    </message>
</context>
<context>
    <name>CPySurfaceDb</name>
    <message>
        <source>lat and lon differ in shape: %1 and %2</source>
        <translation>lat et lon n&apos;ont pas la même forme : %1 et %2</translation>
    </message>
</context>
<context>
    <name>CPyTrack</name>
    <message>
        <source>a polyline is an array of rows of lat, lon and optionally time and elevation, or a structured array with the fields lat and lon</source>
        <translation>une polyligne est un tableau de lignes lat, lon et, au choix, heure et altitude, ou un tableau structuré aux champs lat et lon</translation>
    </message>
    <message>
        <source>a structured array of points needs the fields lat and lon, in one dimension</source>
        <translation>un tableau structuré de points a besoin des champs lat et lon, en une dimension</translation>
    </message>
</context>
</TS>
