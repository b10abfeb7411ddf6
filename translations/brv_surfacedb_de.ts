<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="de_DE">
<context>
    <name>brv_surfacedb</name>
    <message>
        <source>Build a Brelvik surface database (&lt;name&gt;.</source>
        <translation>Erstellt eine Brelvik-Oberflächendatenbank (&lt;Name&gt;.</translation>
    </message>
    <message>
        <source>) from an OpenStreetMap extract. Put it in one of the paths set up in Brelvik&apos;s &quot;Create Surface Database&quot; tool.</source>
        <translation>) aus einem OpenStreetMap-Auszug. Legen Sie sie in einen der Pfade, die im Brelvik-Werkzeug &quot;Create Surface Database&quot; eingerichtet sind.</translation>
    </message>
    <message>
        <source>OSM extract (.osm.pbf)</source>
        <translation>OSM-Auszug (.osm.pbf)</translation>
    </message>
    <message>
        <source>database file to write, e.g. Belgium.</source>
        <translation>zu schreibende Datenbankdatei, z. B. Belgien.</translation>
    </message>
    <message>
        <source>%1: %2 ways, %3 nodes, %4 chunks</source>
        <translation>%1: %2 Wege, %3 Knoten, %4 Abschnitte</translation>
    </message>
    <message>
        <source>name of the region (default: from the target file)</source>
        <translation>Name der Region (Vorgabe: aus der Zieldatei)</translation>
    </message>
    <message>
        <source>no progress output</source>
        <translation>keine Fortschrittsanzeige</translation>
    </message>
    <message>
        <source>source</source>
        <comment>an argument&apos;s name</comment>
        <translation>quelle</translation>
    </message>
    <message>
        <source>target</source>
        <comment>an argument&apos;s name</comment>
        <translation>ziel</translation>
    </message>
</context>
</TS>
