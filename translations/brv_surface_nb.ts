<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="nb_NO">
<context>
    <name>CSurface</name>
    <message>
        <source>paved</source>
        <comment>surface class</comment>
        <translation>fast dekke</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface class</comment>
        <translation>halvfast dekke</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface class</comment>
        <translation>løst dekke</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface class</comment>
        <translation>ukjent</translation>
    </message>
    <message>
        <source>path</source>
        <comment>way type</comment>
        <translation>sti</translation>
    </message>
    <message>
        <source>forest/field track</source>
        <comment>way type</comment>
        <translation>skogs-/landbruksvei</translation>
    </message>
    <message>
        <source>cycleway</source>
        <comment>way type</comment>
        <translation>sykkelvei</translation>
    </message>
    <message>
        <source>steps</source>
        <comment>way type</comment>
        <translation>trapp</translation>
    </message>
    <message>
        <source>street</source>
        <comment>way type</comment>
        <translation>gate</translation>
    </message>
    <message>
        <source>road</source>
        <comment>way type</comment>
        <translation>vei</translation>
    </message>
    <message>
        <source>busy road</source>
        <comment>way type</comment>
        <translation>hovedvei</translation>
    </message>
    <message>
        <source>other</source>
        <comment>way type</comment>
        <translation>annet</translation>
    </message>
    <message>
        <source>no data</source>
        <comment>way type</comment>
        <translation>ingen data</translation>
    </message>
    <message>
        <source>asphalt</source>
        <comment>surface</comment>
        <translation>asfalt</translation>
    </message>
    <message>
        <source>paved</source>
        <comment>surface</comment>
        <translation>fast dekke (uspesifisert)</translation>
    </message>
    <message>
        <source>concrete</source>
        <comment>surface</comment>
        <translation>betong</translation>
    </message>
    <message>
        <source>concrete lanes</source>
        <comment>surface</comment>
        <translation>betongspor</translation>
    </message>
    <message>
        <source>concrete plates</source>
        <comment>surface</comment>
        <translation>betongplater</translation>
    </message>
    <message>
        <source>paving stones</source>
        <comment>surface</comment>
        <translation>belegningsstein</translation>
    </message>
    <message>
        <source>cobblestones</source>
        <comment>surface</comment>
        <translation>brostein</translation>
    </message>
    <message>
        <source>metal</source>
        <comment>surface</comment>
        <translation>metall</translation>
    </message>
    <message>
        <source>wood</source>
        <comment>surface</comment>
        <translation>tre</translation>
    </message>
    <message>
        <source>compacted</source>
        <comment>surface</comment>
        <translation>hardpakket</translation>
    </message>
    <message>
        <source>fine gravel</source>
        <comment>surface</comment>
        <translation>fingrus</translation>
    </message>
    <message>
        <source>gravel</source>
        <comment>surface</comment>
        <translation>grus</translation>
    </message>
    <message>
        <source>pebblestone</source>
        <comment>surface</comment>
        <translation>singel</translation>
    </message>
    <message>
        <source>grass pavers</source>
        <comment>surface</comment>
        <translation>gressarmering</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface</comment>
        <translation>halvfast dekke (uspesifisert)</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface</comment>
        <translation>løst dekke (uspesifisert)</translation>
    </message>
    <message>
        <source>dirt</source>
        <comment>surface</comment>
        <translation>jord</translation>
    </message>
    <message>
        <source>natural ground</source>
        <comment>surface</comment>
        <translation>naturlig grunn</translation>
    </message>
    <message>
        <source>grass</source>
        <comment>surface</comment>
        <translation>gress</translation>
    </message>
    <message>
        <source>mud</source>
        <comment>surface</comment>
        <translation>gjørme</translation>
    </message>
    <message>
        <source>sand</source>
        <comment>surface</comment>
        <translation>sand</translation>
    </message>
    <message>
        <source>woodchips</source>
        <comment>surface</comment>
        <translation>treflis</translation>
    </message>
    <message>
        <source>rock</source>
        <comment>surface</comment>
        <translation>fjell</translation>
    </message>
    <message>
        <source>stepping stones</source>
        <comment>surface</comment>
        <translation>tråkkestein</translation>
    </message>
    <message>
        <source>paved (assumed)</source>
        <comment>surface</comment>
        <translation>fast dekke (antatt)</translation>
    </message>
    <message>
        <source>unpaved (assumed)</source>
        <comment>surface</comment>
        <translation>løst dekke (antatt)</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface</comment>
        <translation>ukjent</translation>
    </message>
</context>
<context>
    <name>CSurfaceDb</name>
    <message>
        <source>Not a surface database: %1</source>
        <translation>Ikke en dekkedatabase: %1</translation>
    </message>
    <message>
        <source>%1 is not an R-tree table</source>
        <translation>%1 er ikke en R-tre-tabell</translation>
    </message>
    <message>
        <source>%1 is not a plain table</source>
        <translation>%1 er ikke en vanlig tabell</translation>
    </message>
    <message>
        <source>%1 has computed columns</source>
        <translation>%1 har beregnede kolonner</translation>
    </message>
    <message>
        <source>Unsupported surface database version %1</source>
        <translation>Versjon %1 av dekkedatabasen støttes ikke</translation>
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
        <translation>%1 V</translation>
    </message>
    <message>
        <source>%1 E</source>
        <translation>%1 Ø</translation>
    </message>
    <message>
        <source>%1..%2, %3..%4</source>
        <translation>%1..%2, %3..%4</translation>
    </message>
    <message>
        <source>Unfinished surface database: %1 is the journal of a write that did not finish</source>
        <translation>Uferdig dekkedatabase: %1 er journalen til en skriving som ikke ble fullført</translation>
    </message>
    <message>
        <source>Unfinished surface database: %1 holds changes that are not in the database yet</source>
        <translation>Uferdig dekkedatabase: %1 inneholder endringer som ennå ikke er i databasen</translation>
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
        <translation>ikke nok minne til bitene fra %1, %2 til %3, %4</translation>
    </message>
    <message>
        <source>No surface database given</source>
        <translation>Ingen dekkedatabase oppgitt</translation>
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
        <translation>databasen er ikke åpen: %1</translation>
    </message>
    <message>
        <source>not enough memory for %1 samples</source>
        <translation>ikke nok minne til %1 prøvepunkter</translation>
    </message>
    <message>
        <source>invalid step %1: give metres above 0</source>
        <translation>ugyldig steglengde %1: oppgi meter over 0</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0</source>
        <translation>ugyldig radius %1: oppgi meter over 0</translation>
    </message>
    <message>
        <source>point %1 of polyline %2 lies at %3, %4: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>punkt %1 i linje %2 ligger på %3, %4: breddegrader går fra -90 til 90, lengdegrader fra -180 til 180</translation>
    </message>
    <message>
        <source>a step of %1 m would take %2 samples; at most %3 are allowed</source>
        <translation>en steglengde på %1 m ville gi %2 prøvepunkter; høyst %3 er tillatt</translation>
    </message>
    <message>
        <source>the database could not be read: %1</source>
        <translation>databasen kunne ikke leses: %1</translation>
    </message>
    <message>
        <source>invalid lookup %1</source>
        <translation>ugyldig oppslag %1</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres above 0</source>
        <translation>ugyldig GPS-nøyaktighet %1: oppgi meter over 0</translation>
    </message>
    <message>
        <source>invalid travel mode %1</source>
        <translation>ugyldig reisemåte %1</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>ingen data</translation>
    </message>
    <message>
        <source>grid cell</source>
        <translation>rutenettcelle</translation>
    </message>
    <message>
        <source>nearest way</source>
        <translation>nærmeste vei</translation>
    </message>
    <message>
        <source>matched way</source>
        <translation>tilpasset vei</translation>
    </message>
    <message>
        <source>every way</source>
        <translation>alle veier</translation>
    </message>
    <message>
        <source>car</source>
        <translation>bil</translation>
    </message>
    <message>
        <source>bike</source>
        <translation>sykkel</translation>
    </message>
    <message>
        <source>foot</source>
        <translation>til fots</translation>
    </message>
    <message>
        <source>chosen from the track</source>
        <translation>valgt ut fra sporet</translation>
    </message>
    <message>
        <source>no way near the track</source>
        <translation>ingen vei nær sporet</translation>
    </message>
    <message>
        <source>no route between the ways</source>
        <translation>ingen rute mellom veiene</translation>
    </message>
    <message>
        <source>car or bike</source>
        <translation>bil eller sykkel</translation>
    </message>
</context>
<context>
    <name>CTrackFile</name>
    <message>
        <source>the top level</source>
        <translation>øverste nivå</translation>
    </message>
    <message>
        <source>not a GeoJSON object</source>
        <translation>ikke et GeoJSON-objekt</translation>
    </message>
    <message>
        <source>not GeoJSON: an object without a &quot;type&quot;</source>
        <translation>ikke GeoJSON: et objekt uten &quot;type&quot;</translation>
    </message>
    <message>
        <source>not GeoJSON: unknown type &quot;%1&quot;</source>
        <translation>ikke GeoJSON: ukjent type &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an array</source>
        <translation>&quot;%1&quot; må være en matrise</translation>
    </message>
    <message>
        <source>the coordinates of a line must be an array of positions</source>
        <translation>koordinatene til en linje må være en matrise av posisjoner</translation>
    </message>
    <message>
        <source>a position must be [longitude, latitude]</source>
        <translation>en posisjon må være [lengdegrad, breddegrad]</translation>
    </message>
    <message>
        <source>a point at longitude %1, latitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>et punkt på lengdegrad %1, breddegrad %2: breddegrader går fra -90 til 90, lengdegrader fra -180 til 180</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>kan ikke lese %1: %2</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4</source>
        <translation>%1:%2:%3: %4</translation>
    </message>
    <message>
        <source>not GPX: no root element</source>
        <translation>ikke GPX: ingen rotelement</translation>
    </message>
    <message>
        <source>not GPX: the root element is &lt;%1&gt;</source>
        <translation>ikke GPX: rotelementet er &lt;%1&gt;</translation>
    </message>
    <message>
        <source>not GPX 1.0 or 1.1: namespace %1</source>
        <translation>ikke GPX 1.0 eller 1.1: navnerom %1</translation>
    </message>
    <message>
        <source>%1:%2:%3: no track or route points</source>
        <translation>%1:%2:%3: ingen spor- eller rutepunkter</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; without lat or lon</source>
        <translation>et &lt;%1&gt; uten lat eller lon</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; at lat %2, lon %3: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>et &lt;%1&gt; på lat %2, lon %3: breddegrader går fra -90 til 90, lengdegrader fra -180 til 180</translation>
    </message>
    <message>
        <source>no LineString or MultiLineString with points</source>
        <translation>ingen LineString eller MultiLineString med punkter</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4 (%5)</source>
        <translation>%1:%2:%3: %4 (%5)</translation>
    </message>
    <message>
        <source>cannot read %1: not a regular file</source>
        <translation>kan ikke lese %1: ikke en vanlig fil</translation>
    </message>
    <message>
        <source>cannot read %1: %2 bytes, more than the %3 a track file may hold</source>
        <translation>kan ikke lese %1: %2 byte, mer enn de %3 en sporfil kan ha</translation>
    </message>
    <message>
        <source>%1: out of memory while reading the track</source>
        <translation>%1: tom for minne under lesing av sporet</translation>
    </message>
    <message>
        <source>not a FIT file: no &quot;.FIT&quot; in its header</source>
        <translation>ikke en FIT-fil: ingen «.FIT» i hodet</translation>
    </message>
    <message>
        <source>bytes after the file&apos;s CRC that begin no further FIT file</source>
        <translation>byte etter filens CRC som ikke begynner en ny FIT-fil</translation>
    </message>
    <message>
        <source>a header of %1 bytes, fewer than 12</source>
        <translation>et hode på %1 byte, færre enn 12</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>filen slutter inne i hodet</translation>
    </message>
    <message>
        <source>the header&apos;s CRC does not match the header</source>
        <translation>hodets CRC stemmer ikke med hodet</translation>
    </message>
    <message>
        <source>the header announces %1 bytes of messages and their CRC; %2 follow it</source>
        <translation>hodet varsler %1 byte med meldinger og deres CRC; %2 følger det</translation>
    </message>
    <message>
        <source>the file&apos;s CRC does not match its contents</source>
        <translation>filens CRC stemmer ikke med innholdet</translation>
    </message>
    <message>
        <source>the message runs past the end of the messages</source>
        <translation>meldingen går forbi slutten av meldingene</translation>
    </message>
    <message>
        <source>a definition of the unknown architecture %1</source>
        <translation>en definisjon av den ukjente arkitekturen %1</translation>
    </message>
    <message>
        <source>a data message of local type %1 before its definition</source>
        <translation>en datamelding av lokal type %1 før definisjonen</translation>
    </message>
    <message>
        <source>a record at latitude %1, longitude %2: latitudes lie from -90 to 90</source>
        <translation>en record på breddegrad %1, lengdegrad %2: breddegrader går fra -90 til 90</translation>
    </message>
    <message>
        <source>no record message with a position</source>
        <translation>ingen record-melding med posisjon</translation>
    </message>
    <message>
        <source>%1: more than %2 bytes once decompressed, the most a track file may hold</source>
        <translation>%1: mer enn %2 byte utpakket, det meste en sporfil kan ha</translation>
    </message>
    <message>
        <source>bytes after the compressed data</source>
        <translation>byte etter de komprimerte dataene</translation>
    </message>
    <message>
        <source>the compressed data ends early</source>
        <translation>de komprimerte dataene slutter for tidlig</translation>
    </message>
    <message>
        <source>corrupt compressed data (%1)</source>
        <translation>ødelagte komprimerte data (%1)</translation>
    </message>
    <message>
        <source>not KML: no root element</source>
        <translation>ikke KML: ingen rotelement</translation>
    </message>
    <message>
        <source>not KML: the root element is &lt;%1&gt;</source>
        <translation>ikke KML: rotelementet er &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;LineString&gt; or &lt;gx:Track&gt; with points</source>
        <translation>ingen &lt;LineString&gt; eller &lt;gx:Track&gt; med punkter</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude,latitude[,altitude]</source>
        <translation>«%1» er ikke lengdegrad,breddegrad[,høyde]</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude latitude [altitude]</source>
        <translation>«%1» er ikke lengdegrad breddegrad [høyde]</translation>
    </message>
    <message>
        <source>not TCX: no root element</source>
        <translation>ikke TCX: ingen rotelement</translation>
    </message>
    <message>
        <source>not TCX: the root element is &lt;%1&gt;</source>
        <translation>ikke TCX: rotelementet er &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;Trackpoint&gt; with a &lt;Position&gt;</source>
        <translation>ingen &lt;Trackpoint&gt; med &lt;Position&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; without &lt;LatitudeDegrees&gt; or &lt;LongitudeDegrees&gt;</source>
        <translation>en &lt;Position&gt; uten &lt;LatitudeDegrees&gt; eller &lt;LongitudeDegrees&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; at latitude %1, longitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>en &lt;Position&gt; på breddegrad %1, lengdegrad %2: breddegrader går fra -90 til 90, lengdegrader fra -180 til 180</translation>
    </message>
    <message>
        <source>%1: at byte %2: %3</source>
        <translation>%1: ved byte %2: %3</translation>
    </message>
    <message>
        <source>%1: more than %2 times its size once decompressed, as only a decompression bomb inflates</source>
        <translation>%1: over %2 ganger sin størrelse når den pakkes ut, slik bare en dekomprimeringsbombe vokser</translation>
    </message>
    <message>
        <source>more than %1 points, the most a profile takes</source>
        <translation>mer enn %1 punkter, det meste en profil tar</translation>
    </message>
    <message>
        <source>a text of more than %1 bytes</source>
        <translation>en tekst på mer enn %1 byte</translation>
    </message>
    <message>
        <source>a name of more than %1 bytes</source>
        <translation>et navn på mer enn %1 byte</translation>
    </message>
    <message>
        <source>a document type of more than %1 bytes</source>
        <translation>en dokumenttypedeklarasjon på mer enn %1 byte</translation>
    </message>
    <message>
        <source>an entity declaration, which no track file needs</source>
        <translation>en entitetsdeklarasjon, som ingen sporfil trenger</translation>
    </message>
    <message>
        <source>an element with more than %1 attributes</source>
        <translation>et element med mer enn %1 attributter</translation>
    </message>
    <message>
        <source>a NUL byte, which no XML text may hold</source>
        <translation>en NUL-byte, som ingen XML-tekst kan inneholde</translation>
    </message>
</context>
</TS>
