<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>CDurableFile</name>
    <message>
        <source>Failed to replace %1. Is it in use?</source>
        <translation>Kunne ikke erstatte %1. Er filen i bruk?</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Kunne ikke skrive %1: %2</translation>
    </message>
</context>
<context>
    <name>CPartFile</name>
    <message>
        <source>Failed to write %1: other processes keep changing it.</source>
        <translation>Kunne ikke skrive %1: andre prosesser endrer filen hele tiden.</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Kunne ikke skrive %1: %2</translation>
    </message>
    <message>
        <source>Another build of %1 is running.</source>
        <translation>En annen bygging av %1 pågår.</translation>
    </message>
    <message>
        <source>Failed to remove %1: %2</source>
        <translation>Kunne ikke fjerne %1: %2</translation>
    </message>
    <message>
        <source>Failed to give %1 the owner and permissions of %2: %3</source>
        <translation>Kunne ikke gi %1 eieren og rettighetene til %2: %3</translation>
    </message>
</context>
<context>
    <name>CPbfReader</name>
    <message>
        <source>Out of memory reading the PBF file at offset %1.</source>
        <translation>Tom for minne ved lesing av PBF-filen ved posisjon %1.</translation>
    </message>
    <message>
        <source>truncated field</source>
        <translation>avkortet felt</translation>
    </message>
    <message>
        <source>unsupported wire type</source>
        <translation>kodingstype som ikke støttes</translation>
    </message>
    <message>
        <source>varint too long</source>
        <translation>varint for lang</translation>
    </message>
    <message>
        <source>truncated varint</source>
        <translation>avkortet varint</translation>
    </message>
    <message>
        <source>value out of range</source>
        <translation>verdi utenfor gyldig område</translation>
    </message>
    <message>
        <source>coordinate out of range</source>
        <translation>koordinat utenfor gyldig område</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Filen er tom.</translation>
    </message>
    <message>
        <source>Not an OSM PBF file: first block is &apos;%1&apos;</source>
        <translation>Ikke en OSM PBF-fil: første blokk er &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Broken OSM header: %1</source>
        <translation>Skadet OSM-hode: %1</translation>
    </message>
    <message>
        <source>This is an OSM history file (.osh.pbf), it is not supported. Please use a regular extract (.osm.pbf).</source>
        <translation>Dette er en OSM-historikkfil (.osh.pbf), som ikke støttes. Bruk et vanlig utdrag (.osm.pbf).</translation>
    </message>
    <message>
        <source>Unsupported PBF feature: %1</source>
        <translation>PBF-funksjon som ikke støttes: %1</translation>
    </message>
    <message>
        <source>truncated block header</source>
        <translation>avkortet blokkhode</translation>
    </message>
    <message>
        <source>block header too large</source>
        <translation>blokkhode for stort</translation>
    </message>
    <message>
        <source>block too large</source>
        <translation>blokk for stor</translation>
    </message>
    <message>
        <source>truncated block</source>
        <translation>avkortet blokk</translation>
    </message>
    <message>
        <source>zlib decompression failed</source>
        <translation>zlib-dekomprimering feilet</translation>
    </message>
    <message>
        <source>unsupported compression (only zlib is supported)</source>
        <translation>komprimering som ikke støttes (bare zlib støttes)</translation>
    </message>
    <message>
        <source>Broken PBF file at offset %1: %2</source>
        <translation>Skadet PBF-fil ved posisjon %1: %2</translation>
    </message>
    <message>
        <source>inconsistent dense nodes</source>
        <translation>inkonsistente tette noder</translation>
    </message>
    <message>
        <source>way with more than 100000 node references</source>
        <translation>vei med mer enn 100000 nodereferanser</translation>
    </message>
    <message>
        <source>inconsistent way tags</source>
        <translation>inkonsistente veitagger</translation>
    </message>
    <message>
        <source>string index out of range</source>
        <translation>strengindeks utenfor gyldig område</translation>
    </message>
    <message>
        <source>PBF file is not open</source>
        <translation>PBF-filen er ikke åpen</translation>
    </message>
    <message>
        <source>Broken PBF data block before offset %1: %2</source>
        <translation>Skadet PBF-datablokk før posisjon %1: %2</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>avbrutt</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>Kunne ikke lese %1: %2</translation>
    </message>
    <message>
        <source>Failed to read %1 at offset %2: %3</source>
        <translation>Kunne ikke lese %1 ved posisjon %2: %3</translation>
    </message>
</context>
<context>
    <name>CRtreePacker</name>
    <message>
        <source>The R-tree has no root node.</source>
        <translation>R-treet har ingen rotnode.</translation>
    </message>
    <message>
        <source>The R-tree&apos;s nodes are too small.</source>
        <translation>Nodene i R-treet er for små.</translation>
    </message>
    <message>
        <source>The R-tree is not empty.</source>
        <translation>R-treet er ikke tomt.</translation>
    </message>
    <message>
        <source>Too many boxes for one R-tree.</source>
        <translation>For mange rektangler for ett R-tre.</translation>
    </message>
    <message>
        <source>The box of id %1 has a minimum above its maximum.</source>
        <translation>Rektangelet med id %1 har et minimum over sitt maksimum.</translation>
    </message>
</context>
<context>
    <name>CSqliteFileError</name>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Kunne ikke skrive %1: %2</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbBuilder</name>
    <message>
        <source>Out of memory while building %1.</source>
        <translation>Tom for minne under byggingen av %1.</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>Kunne ikke lese %1: %2</translation>
    </message>
    <message>
        <source>Reading ways...</source>
        <translation>Leser veier...</translation>
    </message>
    <message>
        <source>Reading node locations...</source>
        <translation>Leser nodeposisjoner...</translation>
    </message>
    <message>
        <source>Writing database...</source>
        <translation>Skriver databasen...</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Kunne ikke skrive %1: %2</translation>
    </message>
    <message>
        <source>%1 was removed or replaced during the build.</source>
        <translation>%1 ble fjernet eller erstattet under byggingen.</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Ferdig.</translation>
    </message>
    <message>
        <source>No target file given.</source>
        <translation>Ingen målfil oppgitt.</translation>
    </message>
    <message>
        <source>The source %1 is not a regular file.</source>
        <translation>Kilden %1 er ikke en vanlig fil.</translation>
    </message>
    <message>
        <source>The target %1 would overwrite the source extract %2.</source>
        <translation>Målet %1 ville overskrive kildeutdraget %2.</translation>
    </message>
    <message>
        <source>The target %1 is a directory.</source>
        <translation>Målet %1 er en katalog.</translation>
    </message>
    <message>
        <source>The target %1 is not a regular file.</source>
        <translation>Målet %1 er ikke en vanlig fil.</translation>
    </message>
    <message>
        <source>Cannot write into the folder %1 of the target: %2</source>
        <translation>Kan ikke skrive i mappen %1 til målet: %2</translation>
    </message>
    <message>
        <source>The source %1 changed during the build.</source>
        <translation>Kilden %1 endret seg under byggingen.</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Avbrutt.</translation>
    </message>
    <message>
        <source>Not enough memory to build %1: it needs about %2 MB more, %3 MB are available.</source>
        <translation>Ikke nok minne til å bygge %1: trenger omtrent %2 MB mer, %3 MB er tilgjengelig.</translation>
    </message>
    <message>
        <source>No roads or paths found in %1.</source>
        <translation>Fant ingen veier eller stier i %1.</translation>
    </message>
    <message>
        <source>The folder %1 of the target is missing: it was removed during the build.</source>
        <translation>Mappen %1 for målet mangler: den ble fjernet under byggingen.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is a directory.</source>
        <translation>Sikkerhetskopien %1 av målet er en mappe.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is not a regular file.</source>
        <translation>Sikkerhetskopien %1 av målet er ikke en vanlig fil.</translation>
    </message>
    <message>
        <source>it is not installed</source>
        <translation>den er ikke installert</translation>
    </message>
    <message>
        <source>Cannot load Qt&apos;s SQLite driver %1: %2</source>
        <translation>Kan ikke laste Qts SQLite-driver %1: %2</translation>
    </message>
</context>
</TS>
