<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="it_IT">
<context>
    <name>CSurface</name>
    <message>
        <source>paved</source>
        <comment>surface class</comment>
        <translation>pavimentato</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface class</comment>
        <translation>semipavimentato</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface class</comment>
        <translation>non pavimentato</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface class</comment>
        <translation>sconosciuto</translation>
    </message>
    <message>
        <source>path</source>
        <comment>way type</comment>
        <translation>sentiero</translation>
    </message>
    <message>
        <source>forest/field track</source>
        <comment>way type</comment>
        <translation>strada forestale o agricola</translation>
    </message>
    <message>
        <source>cycleway</source>
        <comment>way type</comment>
        <translation>pista ciclabile</translation>
    </message>
    <message>
        <source>steps</source>
        <comment>way type</comment>
        <translation>scalinata</translation>
    </message>
    <message>
        <source>street</source>
        <comment>way type</comment>
        <translation>via</translation>
    </message>
    <message>
        <source>road</source>
        <comment>way type</comment>
        <translation>strada</translation>
    </message>
    <message>
        <source>busy road</source>
        <comment>way type</comment>
        <translation>strada trafficata</translation>
    </message>
    <message>
        <source>other</source>
        <comment>way type</comment>
        <translation>altro</translation>
    </message>
    <message>
        <source>no data</source>
        <comment>way type</comment>
        <translation>nessun dato</translation>
    </message>
    <message>
        <source>asphalt</source>
        <comment>surface</comment>
        <translation>asfalto</translation>
    </message>
    <message>
        <source>paved</source>
        <comment>surface</comment>
        <translation>pavimentato (non specificato)</translation>
    </message>
    <message>
        <source>concrete</source>
        <comment>surface</comment>
        <translation>calcestruzzo</translation>
    </message>
    <message>
        <source>concrete lanes</source>
        <comment>surface</comment>
        <translation>carreggiate in calcestruzzo</translation>
    </message>
    <message>
        <source>concrete plates</source>
        <comment>surface</comment>
        <translation>lastre di calcestruzzo</translation>
    </message>
    <message>
        <source>paving stones</source>
        <comment>surface</comment>
        <translation>masselli autobloccanti</translation>
    </message>
    <message>
        <source>cobblestones</source>
        <comment>surface</comment>
        <translation>acciottolato</translation>
    </message>
    <message>
        <source>metal</source>
        <comment>surface</comment>
        <translation>metallo</translation>
    </message>
    <message>
        <source>wood</source>
        <comment>surface</comment>
        <translation>legno</translation>
    </message>
    <message>
        <source>compacted</source>
        <comment>surface</comment>
        <translation>stabilizzato</translation>
    </message>
    <message>
        <source>fine gravel</source>
        <comment>surface</comment>
        <translation>ghiaino</translation>
    </message>
    <message>
        <source>gravel</source>
        <comment>surface</comment>
        <translation>ghiaia</translation>
    </message>
    <message>
        <source>pebblestone</source>
        <comment>surface</comment>
        <translation>ciottoli</translation>
    </message>
    <message>
        <source>grass pavers</source>
        <comment>surface</comment>
        <translation>grigliato erboso</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface</comment>
        <translation>semipavimentato (non specificato)</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface</comment>
        <translation>non pavimentato (non specificato)</translation>
    </message>
    <message>
        <source>dirt</source>
        <comment>surface</comment>
        <translation>terra</translation>
    </message>
    <message>
        <source>natural ground</source>
        <comment>surface</comment>
        <translation>terreno naturale</translation>
    </message>
    <message>
        <source>grass</source>
        <comment>surface</comment>
        <translation>erba</translation>
    </message>
    <message>
        <source>mud</source>
        <comment>surface</comment>
        <translation>fango</translation>
    </message>
    <message>
        <source>sand</source>
        <comment>surface</comment>
        <translation>sabbia</translation>
    </message>
    <message>
        <source>woodchips</source>
        <comment>surface</comment>
        <translation>cippato</translation>
    </message>
    <message>
        <source>rock</source>
        <comment>surface</comment>
        <translation>roccia</translation>
    </message>
    <message>
        <source>stepping stones</source>
        <comment>surface</comment>
        <translation>pietre da guado</translation>
    </message>
    <message>
        <source>paved (assumed)</source>
        <comment>surface</comment>
        <translation>pavimentato (presunto)</translation>
    </message>
    <message>
        <source>unpaved (assumed)</source>
        <comment>surface</comment>
        <translation>non pavimentato (presunto)</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface</comment>
        <translation>sconosciuta</translation>
    </message>
</context>
<context>
    <name>CSurfaceDb</name>
    <message>
        <source>Not a surface database: %1</source>
        <translation>Non è un database di superfici: %1</translation>
    </message>
    <message>
        <source>%1 is not an R-tree table</source>
        <translation>%1 non è una tabella R-tree</translation>
    </message>
    <message>
        <source>%1 is not a plain table</source>
        <translation>%1 non è una tabella semplice</translation>
    </message>
    <message>
        <source>%1 has computed columns</source>
        <translation>%1 ha colonne calcolate</translation>
    </message>
    <message>
        <source>Unsupported surface database version %1</source>
        <translation>Versione %1 del database di superfici non supportata</translation>
    </message>
    <message>
        <source>%1 S</source>
        <translation>%1 S</translation>
    </message>
    <message>
        <source>%1 N</source>
        <translation>%1 N</translation>
    </message>
    <message>
        <source>%1 W</source>
        <translation>%1 O</translation>
    </message>
    <message>
        <source>%1 E</source>
        <translation>%1 E</translation>
    </message>
    <message>
        <source>%1..%2, %3..%4</source>
        <translation>%1..%2, %3..%4</translation>
    </message>
    <message>
        <source>Unfinished surface database: %1 is the journal of a write that did not finish</source>
        <translation>Database di superfici incompleto: %1 è il journal di una scrittura non terminata</translation>
    </message>
    <message>
        <source>Unfinished surface database: %1 holds changes that are not in the database yet</source>
        <translation>Database di superfici incompleto: %1 contiene modifiche non ancora presenti nel database</translation>
    </message>
    <message>
        <source>the file kept changing while it was opened</source>
        <translation>filen endret seg hele tiden mens den ble åpnet</translation>
    </message>
    <message>
        <source>the file has no table meta</source>
        <translation>filen har ingen tabell meta</translation>
    </message>
    <message>
        <source>Damaged surface database: %1</source>
        <translation>Skadet dekkedatabase: %1</translation>
    </message>
    <message>
        <source>the chunk ids do not start at 1</source>
        <translation>bitnumrene begynner ikke på 1</translation>
    </message>
    <message>
        <source>the meta table counts %1 chunks, the chunks table holds %2</source>
        <translation>tabellen meta teller %1 biter, tabellen chunks har %2</translation>
    </message>
    <message>
        <source>the chunk index is damaged: %1 entries for %2 chunks</source>
        <translation>bitindeksen er skadet: %1 oppføringer for %2 biter</translation>
    </message>
    <message>
        <source>the chunk index is damaged: its inner nodes lead to %1 of its %2 lower nodes</source>
        <translation>bitindeksen er skadet: de indre nodene fører til %1 av de %2 nodene under</translation>
    </message>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>The surface database %1 is not open for lookups</source>
        <translation>Dekkedatabasen %1 er ikke åpnet for oppslag</translation>
    </message>
    <message>
        <source>Not a surface database: a directory</source>
        <translation>Ikke en dekkedatabase: en mappe</translation>
    </message>
    <message>
        <source>Not a surface database: not a regular file</source>
        <translation>Ikke en dekkedatabase: ikke en vanlig fil</translation>
    </message>
    <message>
        <source>Not a surface database: the file is empty</source>
        <translation>Ikke en dekkedatabase: filen er tom</translation>
    </message>
    <message>
        <source>Not a surface database: this is an OpenStreetMap extract; brv_surfacedb builds a surface database of it</source>
        <translation>Ikke en dekkedatabase: dette er et OpenStreetMap-utdrag; brv_surfacedb bygger en dekkedatabase av det</translation>
    </message>
    <message>
        <source>Not a surface database: the file is no SQLite database</source>
        <translation>Ikke en dekkedatabase: filen er ingen SQLite-database</translation>
    </message>
    <message>
        <source>Damaged surface database: the nodes of chunk %1 are not a blob</source>
        <translation>Skadet dekkedatabase: nodene i bit %1 er ikke en blob</translation>
    </message>
    <message>
        <source>Damaged surface database: node %1 of chunk %2 lies beyond 90 degrees of latitude or 180 of longitude</source>
        <translation>Skadet dekkedatabase: node %1 i bit %2 ligger utenfor 90 grader bredde eller 180 grader lengde</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbSet</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>not enough memory for the chunks from %1, %2 to %3, %4</source>
        <translation>memoria insufficiente per i tratti da %1, %2 a %3, %4</translation>
    </message>
    <message>
        <source>No surface database given</source>
        <translation>Nessun database di superfici indicato</translation>
    </message>
    <message>
        <source>%1: no surface databases (*.%2) in this folder</source>
        <translation>%1: ingen dekkedatabaser (*.%2) i denne mappen</translation>
    </message>
    <message>
        <source>%1 databases need about %2 file descriptors (%3 open already), and the process may have at most %4 (its hard limit; ulimit -Hn)</source>
        <translation>%1 databaser trenger omtrent %2 fildeskriptorer (%3 allerede åpne), og prosessen kan ha høyst %4 (den harde grensen; ulimit -Hn)</translation>
    </message>
</context>
<context>
    <name>CSurfaceProfile</name>
    <message>
        <source>the database is not open: %1</source>
        <translation>il database non è aperto: %1</translation>
    </message>
    <message>
        <source>not enough memory for %1 samples</source>
        <translation>memoria insufficiente per %1 campioni</translation>
    </message>
    <message>
        <source>invalid step %1: give metres above 0</source>
        <translation>passo %1 non valido: indicare metri maggiori di 0</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0</source>
        <translation>raggio %1 non valido: indicare metri maggiori di 0</translation>
    </message>
    <message>
        <source>point %1 of polyline %2 lies at %3, %4: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>il punto %1 della polilinea %2 si trova a %3, %4: le latitudini vanno da -90 a 90, le longitudini da -180 a 180</translation>
    </message>
    <message>
        <source>a step of %1 m would take %2 samples; at most %3 are allowed</source>
        <translation>un passo di %1 m richiederebbe %2 campioni; ne sono ammessi al massimo %3</translation>
    </message>
    <message>
        <source>the database could not be read: %1</source>
        <translation>non è stato possibile leggere il database: %1</translation>
    </message>
    <message>
        <source>invalid lookup %1</source>
        <translation>ricerca %1 non valida</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres above 0</source>
        <translation>precisione GPS %1 non valida: indicare metri maggiori di 0</translation>
    </message>
    <message>
        <source>invalid travel mode %1</source>
        <translation>modo di spostamento %1 non valido</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>nessun dato</translation>
    </message>
    <message>
        <source>grid cell</source>
        <translation>cella della griglia</translation>
    </message>
    <message>
        <source>nearest way</source>
        <translation>percorso più vicino</translation>
    </message>
    <message>
        <source>matched way</source>
        <translation>percorso abbinato</translation>
    </message>
    <message>
        <source>every way</source>
        <translation>tutti i percorsi</translation>
    </message>
    <message>
        <source>car</source>
        <translation>auto</translation>
    </message>
    <message>
        <source>bike</source>
        <translation>bici</translation>
    </message>
    <message>
        <source>foot</source>
        <translation>a piedi</translation>
    </message>
    <message>
        <source>chosen from the track</source>
        <translation>scelto in base alla traccia</translation>
    </message>
    <message>
        <source>no way near the track</source>
        <translation>nessun percorso vicino alla traccia</translation>
    </message>
    <message>
        <source>no route between the ways</source>
        <translation>nessun itinerario tra i percorsi</translation>
    </message>
    <message>
        <source>car or bike</source>
        <translation>auto o bici</translation>
    </message>
</context>
<context>
    <name>CTrackFile</name>
    <message>
        <source>the top level</source>
        <translation>il livello superiore</translation>
    </message>
    <message>
        <source>not a GeoJSON object</source>
        <translation>non è un oggetto GeoJSON</translation>
    </message>
    <message>
        <source>not GeoJSON: an object without a &quot;type&quot;</source>
        <translation>non è GeoJSON: un oggetto senza &quot;type&quot;</translation>
    </message>
    <message>
        <source>not GeoJSON: unknown type &quot;%1&quot;</source>
        <translation>non è GeoJSON: tipo sconosciuto &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an array</source>
        <translation>&quot;%1&quot; deve essere un array</translation>
    </message>
    <message>
        <source>the coordinates of a line must be an array of positions</source>
        <translation>le coordinate di una linea devono essere un array di posizioni</translation>
    </message>
    <message>
        <source>a position must be [longitude, latitude]</source>
        <translation>una posizione deve essere [longitudine, latitudine]</translation>
    </message>
    <message>
        <source>a point at longitude %1, latitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>un punto a longitudine %1, latitudine %2: le latitudini vanno da -90 a 90, le longitudini da -180 a 180</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossibile leggere %1: %2</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4</source>
        <translation>%1:%2:%3: %4</translation>
    </message>
    <message>
        <source>not GPX: no root element</source>
        <translation>non è GPX: nessun elemento radice</translation>
    </message>
    <message>
        <source>not GPX: the root element is &lt;%1&gt;</source>
        <translation>non è GPX: l&apos;elemento radice è &lt;%1&gt;</translation>
    </message>
    <message>
        <source>not GPX 1.0 or 1.1: namespace %1</source>
        <translation>non è GPX 1.0 o 1.1: spazio dei nomi %1</translation>
    </message>
    <message>
        <source>%1:%2:%3: no track or route points</source>
        <translation>%1:%2:%3: nessun punto di traccia o di percorso</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; without lat or lon</source>
        <translation>un &lt;%1&gt; senza lat o lon</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; at lat %2, lon %3: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>un &lt;%1&gt; a lat %2, lon %3: le latitudini vanno da -90 a 90, le longitudini da -180 a 180</translation>
    </message>
    <message>
        <source>no LineString or MultiLineString with points</source>
        <translation>nessuna LineString o MultiLineString con punti</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4 (%5)</source>
        <translation>%1:%2:%3: %4 (%5)</translation>
    </message>
    <message>
        <source>cannot read %1: not a regular file</source>
        <translation>impossibile leggere %1: non è un file regolare</translation>
    </message>
    <message>
        <source>cannot read %1: %2 bytes, more than the %3 a track file may hold</source>
        <translation>impossibile leggere %1: %2 byte, più dei %3 che un file di traccia può contenere</translation>
    </message>
    <message>
        <source>%1: out of memory while reading the track</source>
        <translation>%1: memoria esaurita durante la lettura della traccia</translation>
    </message>
    <message>
        <source>not a FIT file: no &quot;.FIT&quot; in its header</source>
        <translation>non è un file FIT: nessun &quot;.FIT&quot; nella sua intestazione</translation>
    </message>
    <message>
        <source>bytes after the file&apos;s CRC that begin no further FIT file</source>
        <translation>byte dopo il CRC del file che non iniziano un altro file FIT</translation>
    </message>
    <message>
        <source>a header of %1 bytes, fewer than 12</source>
        <translation>un&apos;intestazione di %1 byte, meno di 12</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>il file termina dentro la sua intestazione</translation>
    </message>
    <message>
        <source>the header&apos;s CRC does not match the header</source>
        <translation>il CRC dell&apos;intestazione non corrisponde all&apos;intestazione</translation>
    </message>
    <message>
        <source>the header announces %1 bytes of messages and their CRC; %2 follow it</source>
        <translation>l&apos;intestazione annuncia %1 byte di messaggi e il loro CRC; ne seguono %2</translation>
    </message>
    <message>
        <source>the file&apos;s CRC does not match its contents</source>
        <translation>il CRC del file non corrisponde al suo contenuto</translation>
    </message>
    <message>
        <source>the message runs past the end of the messages</source>
        <translation>il messaggio va oltre la fine dei messaggi</translation>
    </message>
    <message>
        <source>a definition of the unknown architecture %1</source>
        <translation>una definizione dell&apos;architettura sconosciuta %1</translation>
    </message>
    <message>
        <source>a data message of local type %1 before its definition</source>
        <translation>un messaggio di dati del tipo locale %1 prima della sua definizione</translation>
    </message>
    <message>
        <source>a record at latitude %1, longitude %2: latitudes lie from -90 to 90</source>
        <translation>un record a latitudine %1, longitudine %2: le latitudini vanno da -90 a 90</translation>
    </message>
    <message>
        <source>no record message with a position</source>
        <translation>nessun messaggio record con una posizione</translation>
    </message>
    <message>
        <source>%1: more than %2 bytes once decompressed, the most a track file may hold</source>
        <translation>%1: più di %2 byte una volta decompresso, il massimo per un file di traccia</translation>
    </message>
    <message>
        <source>bytes after the compressed data</source>
        <translation>byte dopo i dati compressi</translation>
    </message>
    <message>
        <source>the compressed data ends early</source>
        <translation>i dati compressi finiscono troppo presto</translation>
    </message>
    <message>
        <source>corrupt compressed data (%1)</source>
        <translation>dati compressi danneggiati (%1)</translation>
    </message>
    <message>
        <source>not KML: no root element</source>
        <translation>non è KML: nessun elemento radice</translation>
    </message>
    <message>
        <source>not KML: the root element is &lt;%1&gt;</source>
        <translation>non è KML: l&apos;elemento radice è &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;LineString&gt; or &lt;gx:Track&gt; with points</source>
        <translation>nessun &lt;LineString&gt; o &lt;gx:Track&gt; con punti</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude,latitude[,altitude]</source>
        <translation>&quot;%1&quot; non è longitudine,latitudine[,altitudine]</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude latitude [altitude]</source>
        <translation>&quot;%1&quot; non è longitudine latitudine [altitudine]</translation>
    </message>
    <message>
        <source>not TCX: no root element</source>
        <translation>non è TCX: nessun elemento radice</translation>
    </message>
    <message>
        <source>not TCX: the root element is &lt;%1&gt;</source>
        <translation>non è TCX: l&apos;elemento radice è &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;Trackpoint&gt; with a &lt;Position&gt;</source>
        <translation>nessun &lt;Trackpoint&gt; con una &lt;Position&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; without &lt;LatitudeDegrees&gt; or &lt;LongitudeDegrees&gt;</source>
        <translation>una &lt;Position&gt; senza &lt;LatitudeDegrees&gt; o &lt;LongitudeDegrees&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; at latitude %1, longitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>una &lt;Position&gt; a latitudine %1, longitudine %2: le latitudini vanno da -90 a 90, le longitudini da -180 a 180</translation>
    </message>
    <message>
        <source>%1: at byte %2: %3</source>
        <translation>%1: al byte %2: %3</translation>
    </message>
    <message>
        <source>%1: more than %2 times its size once decompressed, as only a decompression bomb inflates</source>
        <translation>%1: decompresso supera di %2 volte la sua dimensione, come cresce solo una bomba di decompressione</translation>
    </message>
    <message>
        <source>more than %1 points, the most a profile takes</source>
        <translation>più di %1 punti, il massimo che un profilo accetta</translation>
    </message>
    <message>
        <source>a text of more than %1 bytes</source>
        <translation>un testo di più di %1 byte</translation>
    </message>
    <message>
        <source>a name of more than %1 bytes</source>
        <translation>un nome di più di %1 byte</translation>
    </message>
    <message>
        <source>a document type of more than %1 bytes</source>
        <translation>una dichiarazione del tipo di documento di più di %1 byte</translation>
    </message>
    <message>
        <source>an entity declaration, which no track file needs</source>
        <translation>una dichiarazione di entità, che nessun file di traccia richiede</translation>
    </message>
    <message>
        <source>an element with more than %1 attributes</source>
        <translation>un elemento con più di %1 attributi</translation>
    </message>
    <message>
        <source>a NUL byte, which no XML text may hold</source>
        <translation>un byte NUL, che nessun testo XML può contenere</translation>
    </message>
</context>
</TS>
