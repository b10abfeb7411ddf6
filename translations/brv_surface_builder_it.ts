<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>CDurableFile</name>
    <message>
        <source>Failed to replace %1. Is it in use?</source>
        <translation>Impossibile sostituire %1. È in uso?</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
</context>
<context>
    <name>CPartFile</name>
    <message>
        <source>Failed to write %1: other processes keep changing it.</source>
        <translation>Impossibile scrivere %1: altri processi continuano a modificarlo.</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>Another build of %1 is running.</source>
        <translation>Un&apos;altra costruzione di %1 è in corso.</translation>
    </message>
    <message>
        <source>Failed to remove %1: %2</source>
        <translation>Impossibile rimuovere %1: %2</translation>
    </message>
    <message>
        <source>Failed to give %1 the owner and permissions of %2: %3</source>
        <translation>Impossibile dare a %1 il proprietario e i permessi di %2: %3</translation>
    </message>
</context>
<context>
    <name>CPbfReader</name>
    <message>
        <source>Out of memory reading the PBF file at offset %1.</source>
        <translation>Memoria esaurita durante la lettura del file PBF alla posizione %1.</translation>
    </message>
    <message>
        <source>truncated field</source>
        <translation>campo troncato</translation>
    </message>
    <message>
        <source>unsupported wire type</source>
        <translation>tipo di codifica non supportato</translation>
    </message>
    <message>
        <source>varint too long</source>
        <translation>varint troppo lungo</translation>
    </message>
    <message>
        <source>truncated varint</source>
        <translation>varint troncato</translation>
    </message>
    <message>
        <source>value out of range</source>
        <translation>valore fuori intervallo</translation>
    </message>
    <message>
        <source>coordinate out of range</source>
        <translation>coordinata fuori intervallo</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Il file è vuoto.</translation>
    </message>
    <message>
        <source>Not an OSM PBF file: first block is &apos;%1&apos;</source>
        <translation>Non è un file OSM PBF: il primo blocco è &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Broken OSM header: %1</source>
        <translation>Intestazione OSM danneggiata: %1</translation>
    </message>
    <message>
        <source>This is an OSM history file (.osh.pbf), it is not supported. Please use a regular extract (.osm.pbf).</source>
        <translation>Questo è un file di cronologia OSM (.osh.pbf), non supportato. Usare un estratto normale (.osm.pbf).</translation>
    </message>
    <message>
        <source>Unsupported PBF feature: %1</source>
        <translation>Funzionalità PBF non supportata: %1</translation>
    </message>
    <message>
        <source>truncated block header</source>
        <translation>intestazione di blocco troncata</translation>
    </message>
    <message>
        <source>block header too large</source>
        <translation>intestazione di blocco troppo grande</translation>
    </message>
    <message>
        <source>block too large</source>
        <translation>blocco troppo grande</translation>
    </message>
    <message>
        <source>truncated block</source>
        <translation>blocco troncato</translation>
    </message>
    <message>
        <source>zlib decompression failed</source>
        <translation>decompressione zlib non riuscita</translation>
    </message>
    <message>
        <source>unsupported compression (only zlib is supported)</source>
        <translation>compressione non supportata (è supportato solo zlib)</translation>
    </message>
    <message>
        <source>Broken PBF file at offset %1: %2</source>
        <translation>File PBF danneggiato alla posizione %1: %2</translation>
    </message>
    <message>
        <source>inconsistent dense nodes</source>
        <translation>nodi densi incoerenti</translation>
    </message>
    <message>
        <source>way with more than 100000 node references</source>
        <translation>percorso con più di 100000 riferimenti a nodi</translation>
    </message>
    <message>
        <source>inconsistent way tags</source>
        <translation>etichette di percorso incoerenti</translation>
    </message>
    <message>
        <source>string index out of range</source>
        <translation>indice di stringa fuori intervallo</translation>
    </message>
    <message>
        <source>PBF file is not open</source>
        <translation>il file PBF non è aperto</translation>
    </message>
    <message>
        <source>Broken PBF data block before offset %1: %2</source>
        <translation>Blocco di dati PBF danneggiato prima della posizione %1: %2</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>interrotto</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>Impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>Failed to read %1 at offset %2: %3</source>
        <translation>Impossibile leggere %1 alla posizione %2: %3</translation>
    </message>
</context>
<context>
    <name>CRtreePacker</name>
    <message>
        <source>The R-tree has no root node.</source>
        <translation>L&apos;R-tree non ha un nodo radice.</translation>
    </message>
    <message>
        <source>The R-tree&apos;s nodes are too small.</source>
        <translation>I nodi dell&apos;R-tree sono troppo piccoli.</translation>
    </message>
    <message>
        <source>The R-tree is not empty.</source>
        <translation>L&apos;R-tree non è vuoto.</translation>
    </message>
    <message>
        <source>Too many boxes for one R-tree.</source>
        <translation>Troppi rettangoli per un solo R-tree.</translation>
    </message>
    <message>
        <source>The box of id %1 has a minimum above its maximum.</source>
        <translation>Il rettangolo con id %1 ha un minimo superiore al suo massimo.</translation>
    </message>
</context>
<context>
    <name>CSqliteFileError</name>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbBuilder</name>
    <message>
        <source>Out of memory while building %1.</source>
        <translation>Memoria esaurita durante la costruzione di %1.</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>Impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>Reading ways...</source>
        <translation>Lettura dei percorsi...</translation>
    </message>
    <message>
        <source>Reading node locations...</source>
        <translation>Lettura delle posizioni dei nodi...</translation>
    </message>
    <message>
        <source>Writing database...</source>
        <translation>Scrittura del database...</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossibile scrivere %1: %2</translation>
    </message>
    <message>
        <source>%1 was removed or replaced during the build.</source>
        <translation>%1 è stato rimosso o sostituito durante la costruzione.</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Fatto.</translation>
    </message>
    <message>
        <source>No target file given.</source>
        <translation>Nessun file di destinazione indicato.</translation>
    </message>
    <message>
        <source>The source %1 is not a regular file.</source>
        <translation>La sorgente %1 non è un file normale.</translation>
    </message>
    <message>
        <source>The target %1 would overwrite the source extract %2.</source>
        <translation>La destinazione %1 sovrascriverebbe l&apos;estratto sorgente %2.</translation>
    </message>
    <message>
        <source>The target %1 is a directory.</source>
        <translation>La destinazione %1 è una directory.</translation>
    </message>
    <message>
        <source>The target %1 is not a regular file.</source>
        <translation>La destinazione %1 non è un file normale.</translation>
    </message>
    <message>
        <source>Cannot write into the folder %1 of the target: %2</source>
        <translation>Impossibile scrivere nella cartella %1 della destinazione: %2</translation>
    </message>
    <message>
        <source>The source %1 changed during the build.</source>
        <translation>La sorgente %1 è cambiata durante la costruzione.</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Annullato.</translation>
    </message>
    <message>
        <source>Not enough memory to build %1: it needs about %2 MB more, %3 MB are available.</source>
        <translation>Memoria insufficiente per costruire %1: servono circa %2 MB in più, ne sono disponibili %3 MB.</translation>
    </message>
    <message>
        <source>No roads or paths found in %1.</source>
        <translation>Nessuna strada o sentiero trovato in %1.</translation>
    </message>
    <message>
        <source>The folder %1 of the target is missing: it was removed during the build.</source>
        <translation>La cartella %1 della destinazione manca: è stata rimossa durante la costruzione.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is a directory.</source>
        <translation>La copia di sicurezza %1 della destinazione è una directory.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is not a regular file.</source>
        <translation>La copia di sicurezza %1 della destinazione non è un file regolare.</translation>
    </message>
    <message>
        <source>it is not installed</source>
        <translation>non è installato</translation>
    </message>
    <message>
        <source>Cannot load Qt&apos;s SQLite driver %1: %2</source>
        <translation>Impossibile caricare il driver SQLite %1 di Qt: %2</translation>
    </message>
</context>
</TS>
