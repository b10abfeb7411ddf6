<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CSurface</name>
    <message>
        <source>paved</source>
        <comment>surface class</comment>
        <translation>revêtu</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface class</comment>
        <translation>semi-revêtu</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface class</comment>
        <translation>non revêtu</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface class</comment>
        <translation>inconnu</translation>
    </message>
    <message>
        <source>path</source>
        <comment>way type</comment>
        <translation>sentier</translation>
    </message>
    <message>
        <source>forest/field track</source>
        <comment>way type</comment>
        <translation>chemin forestier ou agricole</translation>
    </message>
    <message>
        <source>cycleway</source>
        <comment>way type</comment>
        <translation>piste cyclable</translation>
    </message>
    <message>
        <source>steps</source>
        <comment>way type</comment>
        <translation>escalier</translation>
    </message>
    <message>
        <source>street</source>
        <comment>way type</comment>
        <translation>rue</translation>
    </message>
    <message>
        <source>road</source>
        <comment>way type</comment>
        <translation>route</translation>
    </message>
    <message>
        <source>busy road</source>
        <comment>way type</comment>
        <translation>route à fort trafic</translation>
    </message>
    <message>
        <source>other</source>
        <comment>way type</comment>
        <translation>autre</translation>
    </message>
    <message>
        <source>no data</source>
        <comment>way type</comment>
        <translation>aucune donnée</translation>
    </message>
    <message>
        <source>asphalt</source>
        <comment>surface</comment>
        <translation>asphalte</translation>
    </message>
    <message>
        <source>paved</source>
        <comment>surface</comment>
        <translation>revêtu (non précisé)</translation>
    </message>
    <message>
        <source>concrete</source>
        <comment>surface</comment>
        <translation>béton</translation>
    </message>
    <message>
        <source>concrete lanes</source>
        <comment>surface</comment>
        <translation>bandes de roulement en béton</translation>
    </message>
    <message>
        <source>concrete plates</source>
        <comment>surface</comment>
        <translation>dalles de béton</translation>
    </message>
    <message>
        <source>paving stones</source>
        <comment>surface</comment>
        <translation>pavés</translation>
    </message>
    <message>
        <source>cobblestones</source>
        <comment>surface</comment>
        <translation>pavés de pierre</translation>
    </message>
    <message>
        <source>metal</source>
        <comment>surface</comment>
        <translation>métal</translation>
    </message>
    <message>
        <source>wood</source>
        <comment>surface</comment>
        <translation>bois</translation>
    </message>
    <message>
        <source>compacted</source>
        <comment>surface</comment>
        <translation>stabilisé</translation>
    </message>
    <message>
        <source>fine gravel</source>
        <comment>surface</comment>
        <translation>gravillons</translation>
    </message>
    <message>
        <source>gravel</source>
        <comment>surface</comment>
        <translation>gravier</translation>
    </message>
    <message>
        <source>pebblestone</source>
        <comment>surface</comment>
        <translation>galets</translation>
    </message>
    <message>
        <source>grass pavers</source>
        <comment>surface</comment>
        <translation>dalles engazonnées</translation>
    </message>
    <message>
        <source>semi-paved</source>
        <comment>surface</comment>
        <translation>semi-revêtu (non précisé)</translation>
    </message>
    <message>
        <source>unpaved</source>
        <comment>surface</comment>
        <translation>non revêtu (non précisé)</translation>
    </message>
    <message>
        <source>dirt</source>
        <comment>surface</comment>
        <translation>terre</translation>
    </message>
    <message>
        <source>natural ground</source>
        <comment>surface</comment>
        <translation>sol naturel</translation>
    </message>
    <message>
        <source>grass</source>
        <comment>surface</comment>
        <translation>herbe</translation>
    </message>
    <message>
        <source>mud</source>
        <comment>surface</comment>
        <translation>boue</translation>
    </message>
    <message>
        <source>sand</source>
        <comment>surface</comment>
        <translation>sable</translation>
    </message>
    <message>
        <source>woodchips</source>
        <comment>surface</comment>
        <translation>copeaux de bois</translation>
    </message>
    <message>
        <source>rock</source>
        <comment>surface</comment>
        <translation>roche</translation>
    </message>
    <message>
        <source>stepping stones</source>
        <comment>surface</comment>
        <translation>pas japonais</translation>
    </message>
    <message>
        <source>paved (assumed)</source>
        <comment>surface</comment>
        <translation>revêtu (supposé)</translation>
    </message>
    <message>
        <source>unpaved (assumed)</source>
        <comment>surface</comment>
        <translation>non revêtu (supposé)</translation>
    </message>
    <message>
        <source>unknown</source>
        <comment>surface</comment>
        <translation>inconnue</translation>
    </message>
</context>
<context>
    <name>CSurfaceDb</name>
    <message>
        <source>Not a surface database: %1</source>
        <translation>Pas une base de données de surfaces : %1</translation>
    </message>
    <message>
        <source>%1 is not an R-tree table</source>
        <translation>%1 n&apos;est pas une table R-tree</translation>
    </message>
    <message>
        <source>%1 is not a plain table</source>
        <translation>%1 n&apos;est pas une table ordinaire</translation>
    </message>
    <message>
        <source>%1 has computed columns</source>
        <translation>%1 a des colonnes calculées</translation>
    </message>
    <message>
        <source>Unsupported surface database version %1</source>
        <translation>Version %1 de base de données de surfaces non prise en charge</translation>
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
        <translation>Base de données de surfaces inachevée : %1 est le journal d&apos;une écriture qui n&apos;a pas abouti</translation>
    </message>
    <message>
        <source>Unfinished surface database: %1 holds changes that are not in the database yet</source>
        <translation>Base de données de surfaces inachevée : %1 contient des modifications qui ne sont pas encore dans la base</translation>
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
        <translation>%1 : %2</translation>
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
        <translation>%1 : %2</translation>
    </message>
    <message>
        <source>not enough memory for the chunks from %1, %2 to %3, %4</source>
        <translation>mémoire insuffisante pour les tronçons de %1, %2 à %3, %4</translation>
    </message>
    <message>
        <source>No surface database given</source>
        <translation>Aucune base de données de surfaces indiquée</translation>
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
        <translation>la base de données n&apos;est pas ouverte : %1</translation>
    </message>
    <message>
        <source>not enough memory for %1 samples</source>
        <translation>mémoire insuffisante pour %1 échantillons</translation>
    </message>
    <message>
        <source>invalid step %1: give metres above 0</source>
        <translation>pas %1 non valide : indiquez des mètres supérieurs à 0</translation>
    </message>
    <message>
        <source>invalid radius %1: give metres above 0</source>
        <translation>rayon %1 non valide : indiquez des mètres supérieurs à 0</translation>
    </message>
    <message>
        <source>point %1 of polyline %2 lies at %3, %4: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>le point %1 de la polyligne %2 se trouve à %3, %4 : les latitudes vont de -90 à 90, les longitudes de -180 à 180</translation>
    </message>
    <message>
        <source>a step of %1 m would take %2 samples; at most %3 are allowed</source>
        <translation>un pas de %1 m donnerait %2 échantillons ; %3 au plus sont permis</translation>
    </message>
    <message>
        <source>the database could not be read: %1</source>
        <translation>la base de données n&apos;a pas pu être lue : %1</translation>
    </message>
    <message>
        <source>invalid lookup %1</source>
        <translation>recherche %1 non valide</translation>
    </message>
    <message>
        <source>invalid GPS accuracy %1: give metres above 0</source>
        <translation>précision GPS %1 non valide : indiquez des mètres supérieurs à 0</translation>
    </message>
    <message>
        <source>invalid travel mode %1</source>
        <translation>mode de déplacement %1 non valide</translation>
    </message>
    <message>
        <source>no data</source>
        <translation>aucune donnée</translation>
    </message>
    <message>
        <source>grid cell</source>
        <translation>cellule de la grille</translation>
    </message>
    <message>
        <source>nearest way</source>
        <translation>chemin le plus proche</translation>
    </message>
    <message>
        <source>matched way</source>
        <translation>chemin mis en correspondance</translation>
    </message>
    <message>
        <source>every way</source>
        <translation>tous les chemins</translation>
    </message>
    <message>
        <source>car</source>
        <translation>voiture</translation>
    </message>
    <message>
        <source>bike</source>
        <translation>vélo</translation>
    </message>
    <message>
        <source>foot</source>
        <translation>à pied</translation>
    </message>
    <message>
        <source>chosen from the track</source>
        <translation>choisi d&apos;après la trace</translation>
    </message>
    <message>
        <source>no way near the track</source>
        <translation>aucun chemin près de la trace</translation>
    </message>
    <message>
        <source>no route between the ways</source>
        <translation>aucun itinéraire entre les chemins</translation>
    </message>
    <message>
        <source>car or bike</source>
        <translation>voiture ou vélo</translation>
    </message>
</context>
<context>
    <name>CTrackFile</name>
    <message>
        <source>the top level</source>
        <translation>le niveau supérieur</translation>
    </message>
    <message>
        <source>not a GeoJSON object</source>
        <translation>pas un objet GeoJSON</translation>
    </message>
    <message>
        <source>not GeoJSON: an object without a &quot;type&quot;</source>
        <translation>pas du GeoJSON : un objet sans &quot;type&quot;</translation>
    </message>
    <message>
        <source>not GeoJSON: unknown type &quot;%1&quot;</source>
        <translation>pas du GeoJSON : type inconnu &quot;%1&quot;</translation>
    </message>
    <message>
        <source>&quot;%1&quot; must be an array</source>
        <translation>&quot;%1&quot; doit être un tableau</translation>
    </message>
    <message>
        <source>the coordinates of a line must be an array of positions</source>
        <translation>les coordonnées d&apos;une ligne doivent être un tableau de positions</translation>
    </message>
    <message>
        <source>a position must be [longitude, latitude]</source>
        <translation>une position doit être [longitude, latitude]</translation>
    </message>
    <message>
        <source>a point at longitude %1, latitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>un point à la longitude %1, latitude %2 : les latitudes vont de -90 à 90, les longitudes de -180 à 180</translation>
    </message>
    <message>
        <source>cannot read %1: %2</source>
        <translation>impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4</source>
        <translation>%1:%2:%3: %4</translation>
    </message>
    <message>
        <source>not GPX: no root element</source>
        <translation>pas du GPX : aucun élément racine</translation>
    </message>
    <message>
        <source>not GPX: the root element is &lt;%1&gt;</source>
        <translation>pas du GPX : l&apos;élément racine est &lt;%1&gt;</translation>
    </message>
    <message>
        <source>not GPX 1.0 or 1.1: namespace %1</source>
        <translation>pas du GPX 1.0 ni 1.1 : espace de noms %1</translation>
    </message>
    <message>
        <source>%1:%2:%3: no track or route points</source>
        <translation>%1:%2:%3: aucun point de trace ni d&apos;itinéraire</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; without lat or lon</source>
        <translation>un &lt;%1&gt; sans lat ni lon</translation>
    </message>
    <message>
        <source>a &lt;%1&gt; at lat %2, lon %3: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>un &lt;%1&gt; à lat %2, lon %3 : les latitudes vont de -90 à 90, les longitudes de -180 à 180</translation>
    </message>
    <message>
        <source>no LineString or MultiLineString with points</source>
        <translation>aucune LineString ou MultiLineString avec des points</translation>
    </message>
    <message>
        <source>%1:%2:%3: %4 (%5)</source>
        <translation>%1:%2:%3: %4 (%5)</translation>
    </message>
    <message>
        <source>cannot read %1: not a regular file</source>
        <translation>impossible de lire %1 : ce n&apos;est pas un fichier ordinaire</translation>
    </message>
    <message>
        <source>cannot read %1: %2 bytes, more than the %3 a track file may hold</source>
        <translation>impossible de lire %1 : %2 octets, plus que les %3 qu&apos;un fichier de trace peut contenir</translation>
    </message>
    <message>
        <source>%1: out of memory while reading the track</source>
        <translation>%1 : mémoire insuffisante pour lire la trace</translation>
    </message>
    <message>
        <source>not a FIT file: no &quot;.FIT&quot; in its header</source>
        <translation>pas un fichier FIT : pas de « .FIT » dans son en-tête</translation>
    </message>
    <message>
        <source>bytes after the file&apos;s CRC that begin no further FIT file</source>
        <translation>des octets après le CRC du fichier qui ne commencent aucun autre fichier FIT</translation>
    </message>
    <message>
        <source>a header of %1 bytes, fewer than 12</source>
        <translation>un en-tête de %1 octets, moins de 12</translation>
    </message>
    <message>
        <source>the file ends inside its header</source>
        <translation>le fichier se termine dans son en-tête</translation>
    </message>
    <message>
        <source>the header&apos;s CRC does not match the header</source>
        <translation>le CRC de l&apos;en-tête ne correspond pas à l&apos;en-tête</translation>
    </message>
    <message>
        <source>the header announces %1 bytes of messages and their CRC; %2 follow it</source>
        <translation>l&apos;en-tête annonce %1 octets de messages et leur CRC ; %2 le suivent</translation>
    </message>
    <message>
        <source>the file&apos;s CRC does not match its contents</source>
        <translation>le CRC du fichier ne correspond pas à son contenu</translation>
    </message>
    <message>
        <source>the message runs past the end of the messages</source>
        <translation>le message dépasse la fin des messages</translation>
    </message>
    <message>
        <source>a definition of the unknown architecture %1</source>
        <translation>une définition de l&apos;architecture inconnue %1</translation>
    </message>
    <message>
        <source>a data message of local type %1 before its definition</source>
        <translation>un message de données du type local %1 avant sa définition</translation>
    </message>
    <message>
        <source>a record at latitude %1, longitude %2: latitudes lie from -90 to 90</source>
        <translation>un enregistrement à la latitude %1, longitude %2 : les latitudes vont de -90 à 90</translation>
    </message>
    <message>
        <source>no record message with a position</source>
        <translation>aucun message d&apos;enregistrement avec une position</translation>
    </message>
    <message>
        <source>%1: more than %2 bytes once decompressed, the most a track file may hold</source>
        <translation>%1 : plus de %2 octets une fois décompressé, le maximum pour un fichier de trace</translation>
    </message>
    <message>
        <source>bytes after the compressed data</source>
        <translation>des octets après les données compressées</translation>
    </message>
    <message>
        <source>the compressed data ends early</source>
        <translation>les données compressées se terminent trop tôt</translation>
    </message>
    <message>
        <source>corrupt compressed data (%1)</source>
        <translation>données compressées corrompues (%1)</translation>
    </message>
    <message>
        <source>not KML: no root element</source>
        <translation>pas du KML : aucun élément racine</translation>
    </message>
    <message>
        <source>not KML: the root element is &lt;%1&gt;</source>
        <translation>pas du KML : l&apos;élément racine est &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;LineString&gt; or &lt;gx:Track&gt; with points</source>
        <translation>aucun &lt;LineString&gt; ni &lt;gx:Track&gt; avec des points</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude,latitude[,altitude]</source>
        <translation>« %1 » n&apos;est pas longitude,latitude[,altitude]</translation>
    </message>
    <message>
        <source>&quot;%1&quot; is not longitude latitude [altitude]</source>
        <translation>« %1 » n&apos;est pas longitude latitude [altitude]</translation>
    </message>
    <message>
        <source>not TCX: no root element</source>
        <translation>pas du TCX : aucun élément racine</translation>
    </message>
    <message>
        <source>not TCX: the root element is &lt;%1&gt;</source>
        <translation>pas du TCX : l&apos;élément racine est &lt;%1&gt;</translation>
    </message>
    <message>
        <source>no &lt;Trackpoint&gt; with a &lt;Position&gt;</source>
        <translation>aucun &lt;Trackpoint&gt; avec une &lt;Position&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; without &lt;LatitudeDegrees&gt; or &lt;LongitudeDegrees&gt;</source>
        <translation>une &lt;Position&gt; sans &lt;LatitudeDegrees&gt; ni &lt;LongitudeDegrees&gt;</translation>
    </message>
    <message>
        <source>a &lt;Position&gt; at latitude %1, longitude %2: latitudes lie from -90 to 90, longitudes from -180 to 180</source>
        <translation>une &lt;Position&gt; à la latitude %1, longitude %2 : les latitudes vont de -90 à 90, les longitudes de -180 à 180</translation>
    </message>
    <message>
        <source>%1: at byte %2: %3</source>
        <translation>%1 : à l&apos;octet %2 : %3</translation>
    </message>
    <message>
        <source>%1: more than %2 times its size once decompressed, as only a decompression bomb inflates</source>
        <translation>%1 : décompressé, plus de %2 fois sa taille, comme seule une bombe de décompression enfle</translation>
    </message>
    <message>
        <source>more than %1 points, the most a profile takes</source>
        <translation>plus de %1 points, le maximum qu&apos;un profil accepte</translation>
    </message>
    <message>
        <source>a text of more than %1 bytes</source>
        <translation>un texte de plus de %1 octets</translation>
    </message>
    <message>
        <source>a name of more than %1 bytes</source>
        <translation>un nom de plus de %1 octets</translation>
    </message>
    <message>
        <source>a document type of more than %1 bytes</source>
        <translation>une déclaration de type de document de plus de %1 octets</translation>
    </message>
    <message>
        <source>an entity declaration, which no track file needs</source>
        <translation>une déclaration d&apos;entité, dont aucun fichier de trace n&apos;a besoin</translation>
    </message>
    <message>
        <source>an element with more than %1 attributes</source>
        <translation>un élément de plus de %1 attributs</translation>
    </message>
    <message>
        <source>a NUL byte, which no XML text may hold</source>
        <translation>un octet NUL, qu&apos;aucun texte XML ne peut contenir</translation>
    </message>
</context>
</TS>
