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
</context>
<context>
    <name>CSurfaceDbSet</name>
    <message>
        <source>%1: %2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>%1: no surface databases (%2) in this folder</source>
        <translation>%1: ingen dekkedatabaser (%2) i denne mappen</translation>
    </message>
    <message>
        <source>not enough memory for the chunks from %1, %2 to %3, %4</source>
        <translation>ikke nok minne til bitene fra %1, %2 til %3, %4</translation>
    </message>
    <message>
        <source>No surface database given</source>
        <translation>Ingen dekkedatabase oppgitt</translation>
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
</context>
</TS>
