<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="fr_FR">
<context>
    <name>CDurableFile</name>
    <message>
        <source>Failed to replace %1. Is it in use?</source>
        <translation>Impossible de remplacer %1. Le fichier est-il en cours d&apos;utilisation ?</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>CPartFile</name>
    <message>
        <source>Failed to write %1: other processes keep changing it.</source>
        <translation>Impossible d&apos;écrire %1 : d&apos;autres processus ne cessent de le modifier.</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>Another build of %1 is running.</source>
        <translation>Une autre construction de %1 est en cours.</translation>
    </message>
    <message>
        <source>Failed to remove %1: %2</source>
        <translation>Impossible de supprimer %1 : %2</translation>
    </message>
    <message>
        <source>Failed to give %1 the owner and permissions of %2: %3</source>
        <translation>Impossible de donner à %1 le propriétaire et les droits de %2 : %3</translation>
    </message>
</context>
<context>
    <name>CPbfReader</name>
    <message>
        <source>Out of memory reading the PBF file at offset %1.</source>
        <translation>Mémoire insuffisante à la lecture du fichier PBF à la position %1.</translation>
    </message>
    <message>
        <source>truncated field</source>
        <translation>champ tronqué</translation>
    </message>
    <message>
        <source>unsupported wire type</source>
        <translation>type de codage non pris en charge</translation>
    </message>
    <message>
        <source>varint too long</source>
        <translation>varint trop long</translation>
    </message>
    <message>
        <source>truncated varint</source>
        <translation>varint tronqué</translation>
    </message>
    <message>
        <source>value out of range</source>
        <translation>valeur hors limites</translation>
    </message>
    <message>
        <source>coordinate out of range</source>
        <translation>coordonnée hors limites</translation>
    </message>
    <message>
        <source>The file is empty.</source>
        <translation>Le fichier est vide.</translation>
    </message>
    <message>
        <source>Not an OSM PBF file: first block is &apos;%1&apos;</source>
        <translation>Pas un fichier OSM PBF : le premier bloc est &apos;%1&apos;</translation>
    </message>
    <message>
        <source>Broken OSM header: %1</source>
        <translation>En-tête OSM endommagé : %1</translation>
    </message>
    <message>
        <source>This is an OSM history file (.osh.pbf), it is not supported. Please use a regular extract (.osm.pbf).</source>
        <translation>Ceci est un fichier d&apos;historique OSM (.osh.pbf), qui n&apos;est pas pris en charge. Veuillez utiliser un extrait ordinaire (.osm.pbf).</translation>
    </message>
    <message>
        <source>Unsupported PBF feature: %1</source>
        <translation>Fonctionnalité PBF non prise en charge : %1</translation>
    </message>
    <message>
        <source>truncated block header</source>
        <translation>en-tête de bloc tronqué</translation>
    </message>
    <message>
        <source>block header too large</source>
        <translation>en-tête de bloc trop grand</translation>
    </message>
    <message>
        <source>block too large</source>
        <translation>bloc trop grand</translation>
    </message>
    <message>
        <source>truncated block</source>
        <translation>bloc tronqué</translation>
    </message>
    <message>
        <source>zlib decompression failed</source>
        <translation>échec de la décompression zlib</translation>
    </message>
    <message>
        <source>unsupported compression (only zlib is supported)</source>
        <translation>compression non prise en charge (seul zlib est pris en charge)</translation>
    </message>
    <message>
        <source>Broken PBF file at offset %1: %2</source>
        <translation>Fichier PBF endommagé à la position %1 : %2</translation>
    </message>
    <message>
        <source>inconsistent dense nodes</source>
        <translation>nœuds denses incohérents</translation>
    </message>
    <message>
        <source>way with more than 100000 node references</source>
        <translation>chemin avec plus de 100000 références de nœuds</translation>
    </message>
    <message>
        <source>inconsistent way tags</source>
        <translation>attributs de chemin incohérents</translation>
    </message>
    <message>
        <source>string index out of range</source>
        <translation>indice de chaîne hors limites</translation>
    </message>
    <message>
        <source>PBF file is not open</source>
        <translation>le fichier PBF n&apos;est pas ouvert</translation>
    </message>
    <message>
        <source>Broken PBF data block before offset %1: %2</source>
        <translation>Bloc de données PBF endommagé avant la position %1 : %2</translation>
    </message>
    <message>
        <source>aborted</source>
        <translation>interrompu</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>Failed to read %1 at offset %2: %3</source>
        <translation>Impossible de lire %1 à la position %2 : %3</translation>
    </message>
</context>
<context>
    <name>CRtreePacker</name>
    <message>
        <source>The R-tree has no root node.</source>
        <translation>Le R-tree n&apos;a pas de nœud racine.</translation>
    </message>
    <message>
        <source>The R-tree&apos;s nodes are too small.</source>
        <translation>Les nœuds du R-tree sont trop petits.</translation>
    </message>
    <message>
        <source>The R-tree is not empty.</source>
        <translation>Le R-tree n&apos;est pas vide.</translation>
    </message>
    <message>
        <source>Too many boxes for one R-tree.</source>
        <translation>Trop de rectangles pour un seul R-tree.</translation>
    </message>
    <message>
        <source>The box of id %1 has a minimum above its maximum.</source>
        <translation>Le rectangle d&apos;identifiant %1 a un minimum supérieur à son maximum.</translation>
    </message>
</context>
<context>
    <name>CSqliteFileError</name>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
</context>
<context>
    <name>CSurfaceDbBuilder</name>
    <message>
        <source>Out of memory while building %1.</source>
        <translation>Mémoire insuffisante pendant la construction de %1.</translation>
    </message>
    <message>
        <source>Failed to read %1: %2</source>
        <translation>Impossible de lire %1 : %2</translation>
    </message>
    <message>
        <source>Reading ways...</source>
        <translation>Lecture des chemins...</translation>
    </message>
    <message>
        <source>Reading node locations...</source>
        <translation>Lecture des positions des nœuds...</translation>
    </message>
    <message>
        <source>Writing database...</source>
        <translation>Écriture de la base de données...</translation>
    </message>
    <message>
        <source>Failed to write %1: %2</source>
        <translation>Impossible d&apos;écrire %1 : %2</translation>
    </message>
    <message>
        <source>%1 was removed or replaced during the build.</source>
        <translation>%1 a été supprimé ou remplacé pendant la construction.</translation>
    </message>
    <message>
        <source>Done.</source>
        <translation>Terminé.</translation>
    </message>
    <message>
        <source>No target file given.</source>
        <translation>Aucun fichier cible indiqué.</translation>
    </message>
    <message>
        <source>The source %1 is not a regular file.</source>
        <translation>La source %1 n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>The target %1 would overwrite the source extract %2.</source>
        <translation>La cible %1 écraserait l&apos;extrait source %2.</translation>
    </message>
    <message>
        <source>The target %1 is a directory.</source>
        <translation>La cible %1 est un répertoire.</translation>
    </message>
    <message>
        <source>The target %1 is not a regular file.</source>
        <translation>La cible %1 n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>Cannot write into the folder %1 of the target: %2</source>
        <translation>Impossible d&apos;écrire dans le dossier %1 de la cible : %2</translation>
    </message>
    <message>
        <source>The source %1 changed during the build.</source>
        <translation>La source %1 a changé pendant la construction.</translation>
    </message>
    <message>
        <source>Canceled.</source>
        <translation>Annulé.</translation>
    </message>
    <message>
        <source>Not enough memory to build %1: it needs about %2 MB more, %3 MB are available.</source>
        <translation>Mémoire insuffisante pour construire %1 : il faut environ %2 Mo de plus, %3 Mo sont disponibles.</translation>
    </message>
    <message>
        <source>No roads or paths found in %1.</source>
        <translation>Aucune route ni aucun chemin trouvé dans %1.</translation>
    </message>
    <message>
        <source>The folder %1 of the target is missing: it was removed during the build.</source>
        <translation>Le dossier %1 de la cible est absent : il a été supprimé pendant la construction.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is a directory.</source>
        <translation>La sauvegarde %1 de la cible est un répertoire.</translation>
    </message>
    <message>
        <source>The backup %1 of the target is not a regular file.</source>
        <translation>La sauvegarde %1 de la cible n&apos;est pas un fichier ordinaire.</translation>
    </message>
    <message>
        <source>it is not installed</source>
        <translation>il n&apos;est pas installé</translation>
    </message>
    <message>
        <source>Cannot load Qt&apos;s SQLite driver %1: %2</source>
        <translation>Impossible de charger le pilote SQLite %1 de Qt : %2</translation>
    </message>
</context>
</TS>
