<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>brv_surfacedb</name>
    <message>
        <source>Build a Brelvik surface database (&lt;name&gt;.</source>
        <translation>Bygger en Brelvik-dekkedatabase (&lt;navn&gt;.</translation>
    </message>
    <message>
        <source>) from an OpenStreetMap extract. Put it in one of the paths set up in Brelvik&apos;s &quot;Create Surface Database&quot; tool.</source>
        <translation>) fra et OpenStreetMap-utdrag. Legg den i en av stiene som er satt opp i Brelviks verktøy &quot;Create Surface Database&quot;.</translation>
    </message>
    <message>
        <source>OSM extract (.osm.pbf)</source>
        <translation>OSM-utdrag (.osm.pbf)</translation>
    </message>
    <message>
        <source>database file to write, e.g. Belgium.</source>
        <translation>databasefil som skal skrives, f.eks. Belgia.</translation>
    </message>
    <message>
        <source>%1: %2 ways, %3 nodes, %4 chunks</source>
        <translation>%1: %2 veier, %3 noder, %4 biter</translation>
    </message>
    <message>
        <source>name of the region (default: from the target file)</source>
        <translation>navnet på regionen (standard: fra målfilen)</translation>
    </message>
    <message>
        <source>no progress output</source>
        <translation>ingen fremdriftsvisning</translation>
    </message>
    <message>
        <source>source</source>
        <comment>an argument&apos;s name</comment>
        <translation>kilde</translation>
    </message>
    <message>
        <source>target</source>
        <comment>an argument&apos;s name</comment>
        <translation>mål</translation>
    </message>
</context>
</TS>
